/*
 * Maps errno values to short French phrases without a final full stop, so that callers can set
 * them inside a sentence of their own. It takes the number as an argument and never reads errno,
 * which the caller must have saved before making other calls.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

std::string SystemErrorText(int error)
{
    switch (error) {
    case ENOENT: return "fichier ou dossier introuvable";
    case EACCES:
    case EPERM: return "permission refusée";
    case EROFS: return "système de fichiers en lecture seule";
    case ENOSPC: return "disque plein";
    case EDQUOT: return "quota de disque dépassé";
    case EFBIG: return "fichier trop grand";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case ELOOP: return "trop de liens symboliques";
    case EEXIST: return "le fichier existe déjà";
    case ENAMETOOLONG: return "nom trop long";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case EIO: return "erreur d'entrée-sortie";
    case ENOMEM: return "mémoire insuffisante";
    case EBUSY: return "ressource occupée";
    case EWOULDBLOCK: return "ressource occupée";
    case EBADF: return "descripteur de fichier fermé";
    case EPIPE: return "plus rien ne lit ce tube";
    // The text is copied at once because strerror may reuse its buffer; on Linux, EINVAL ends in "
    // (erreur 22)".
    default: return std::string(std::strerror(error)) + " (erreur " + std::to_string(error) + ")";
    }
}

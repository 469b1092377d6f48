/*
 * Turns an error number into French text by a linear search of a constant table; errno itself is
 * not read here, so the caller has to take its value before another call changes it.
 */
#include "platform/SystemError.h"

#include <cerrno>

#include <array>
#include <utility>

namespace {
// Every cause a player may read, in French; EAGAIN and EWOULDBLOCK are one
// number on Linux.
constexpr std::array<std::pair<int, const char *>, 30> Wordings{{
    {ENOENT, "fichier ou dossier introuvable"},
    {EACCES, "permission refusée"},
    {EPERM, "permission refusée"},
    {EROFS, "système de fichiers en lecture seule"},
    {ENOSPC, "disque plein"},
    {EDQUOT, "quota de disque dépassé"},
    {EFBIG, "fichier trop grand"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EISDIR, "c'est un dossier"},
    {ELOOP, "trop de liens symboliques"},
    {EEXIST, "le fichier existe déjà"},
    {ENOTEMPTY, "le dossier n'est pas vide"},
    {ENAMETOOLONG, "nom trop long"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts"},
    {EIO, "erreur d'entrée-sortie"},
    {ENOMEM, "mémoire insuffisante"},
    {EBUSY, "ressource occupée"},
    {EWOULDBLOCK, "ressource occupée"},
    {EBADF, "descripteur de fichier fermé"},
    {EPIPE, "plus rien ne lit ce tube"},
    {EXDEV, "les deux noms sont sur des systèmes de fichiers différents"},
    {EINVAL, "opération refusée par le système"},
    {ENXIO, "périphérique absent"},
    {ENODEV, "périphérique absent"},
    {ETXTBSY, "fichier en cours d'utilisation"},
    {EOPNOTSUPP, "opération non prise en charge par ce système de fichiers"},
    {ESTALE, "fichier réseau qui n'existe plus sur le serveur"},
    {ENOLCK, "plus aucun verrou disponible"},
    {EINTR, "appel interrompu"},
}};
} // namespace

std::string SystemErrorText(int error)
{
    // The first match wins, so a number listed twice would show only its earlier wording. The
    // table's size must equal its entry count: a spare slot would hold 0 and a null pointer, and
    // error 0 would then build a string from null.
    for (const auto &[number, wording] : Wordings) {
        if (number == error)
            return wording;
    }
    // Zero has no entry either, so it ends as "erreur du système numéro 0".
    return "erreur du système numéro " + std::to_string(error);
}

#include "halloffame/ScoresStore.h"

#include "halloffame/ScoresLocation.h"
#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/TextFile.h"

#include <QDir>

namespace {
const QString ScoresFileName = QStringLiteral("scores.txt");

bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}
} // namespace

void ScoresStore::Open(const QString &gameDir, const QString &keptFolder)
{
    opened_ = true;
    shipped_ = gameDir + ScoresFileName;
    keptFolder_ = keptFolder.endsWith(QLatin1Char('/')) ? keptFolder : keptFolder + QLatin1Char('/');
    folder_.reset();
    problem_.clear();
    try {
        if (keepsItsOwnCopy())
            MakePlayerFolder(keptFolder_);
        folder_ = std::make_unique<PlayerFolder>(keptFolder_);
    } catch (const PlatformError &error) {
        problem_ = QString::fromStdString(error.what());
        throw PlatformError((problem_ + QStringLiteral(" Le tableau des scores livré avec le jeu est affiché ; les "
                                                      "nouveaux records ne pourront pas être gardés."))
                                .toStdString());
    }
    const PlayerFolder::Hold hold = folder_->HoldAlone();
    folder_->RemoveLeftoverSaves(hold);
    if (!keepsItsOwnCopy() || folder_->Exists(ScoresFileName))
        return;
    try {
        // The shipped table passes the same checks as every data file.
        folder_->Replace(ScoresFileName, ReadDataFile(shipped_, MaxTextFileBytes));
    } catch (const PlatformError &error) {
        throw PlatformError(QStringLiteral("Le tableau des scores n'a pas pu être copié dans le dossier %1. %2 "
                                           "Nagix affiche le tableau livré avec le jeu et réessaiera au prochain "
                                           "démarrage.")
                                .arg(ShownFileName(keptFolder_), QString::fromStdString(error.what()))
                                .toStdString());
    }
}

void ScoresStore::Open()
{
    Open(AppDir(), ScoresFolder());
}

bool ScoresStore::keepsItsOwnCopy() const
{
    return !sameFolder(keptFolder_, QFileInfo(shipped_).path());
}

QStringList ScoresStore::Read() const
{
    if (folder_ && folder_->Exists(ScoresFileName))
        return SplitLines(DecodeWindows1252(folder_->Read(ScoresFileName, MaxTextFileBytes)));
    return LoadTextLines(shipped_);
}

QStringList ScoresStore::Change(const std::function<QStringList(const QStringList &current)> &change)
{
    if (!folder_)
        throw PlatformError((QStringLiteral("Le tableau des scores ne peut pas être gardé. ") + problem_).toStdString());
    const PlayerFolder::Hold hold = folder_->HoldAlone();
    const QStringList saved = change(Read());
    folder_->Replace(ScoresFileName, EncodeTextLines(saved));
    return saved;
}

QString ScoresStore::FilePath() const
{
    if (folder_ && (keepsItsOwnCopy() ? folder_->Exists(ScoresFileName) : true))
        return keptFolder_ + ScoresFileName;
    return shipped_;
}

#include "QtFinnish.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

class FinnishDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == DateColumn)
            return files->lastModified(source).toString(QStringLiteral("d.M.yyyy H.mm"));
        if (files->isDir(source))
            return QString();
        return QLocale(QLocale::Finnish, QLocale::Finland).formattedDataSize(files->size(source));
    }
};

// Qt makes the widgets of a dialog that could be the desktop's own only as it shows.
// Gives DIALOG its Finnish details once Qt's own widgets exist; false before.
bool addDetails(QFileDialog *dialog)
{
    if (!dialog->findChild<QFileSystemModel *>())
        return false;
    if (!dialog->proxyModel())
        dialog->setProxyModel(new FinnishDetails(dialog));
    return true;
}

class DetailsOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            addDetails(static_cast<QFileDialog *>(watched));
        return QObject::eventFilter(watched, event);
    }
};

QString askFile(QFileDialog &dialog)
{
    showFinnishDetails(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

bool installQtFinnish()
{
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    auto *catalogue = new QTranslator(QCoreApplication::instance());
    if (!catalogue->load(QStringLiteral("qtbase_fi"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    return QCoreApplication::installTranslator(catalogue);
}

void showFinnishDetails(QFileDialog *dialog)
{
    if (!addDetails(dialog))
        dialog->installEventFilter(new DetailsOnShow(dialog));
}

QString finnishOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return askFile(dialog);
}

QString finnishSaveFileName(QWidget *parent, const QString &caption, const QString &file, const QString &filter)
{
    QFileDialog dialog(parent, caption, QFileInfo(file).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QFileInfo(file).fileName());
    return askFile(dialog);
}

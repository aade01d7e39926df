#include "Dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text,
             const QString &details = QString())
{
    // No parent: the box centres itself on the screen, as the game's boxes always have.
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace

void ShowWarning(const QString &text)
{
    showBox(QMessageBox::Warning, QStringLiteral("Warning"), text);
}

void ShowInformation(const QString &text)
{
    showBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

void ShowInformation(const QString &text, const QString &details)
{
    showBox(QMessageBox::Information, QStringLiteral("Information"), text, details);
}

void ShowErrorBox(const QString &text)
{
    // Titled like the program in the task bar: its name with a capital first letter.
    const QString name = QCoreApplication::applicationName().toLower();
    showBox(QMessageBox::Critical, name.left(1).toUpper() + name.mid(1), text);
}

void ShowNotice(const QString &text, const QString &details)
{
    showBox(QMessageBox::Information, QStringLiteral("Tiedoksi"), text, details);
}

void ShowCaution(const QString &text)
{
    showBox(QMessageBox::Warning, QStringLiteral("Varoitus"), text);
}

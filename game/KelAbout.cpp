#include "KelAbout.h"

#include "FormFonts.h"
#include "Guard.h"
#include "WindowPlace.h"

namespace {
constexpr QPoint AboutStoredPosition(319, 206);
} // namespace

TFormAboutKelmos *FormAboutKelmos = nullptr;

TFormAboutKelmos::TFormAboutKelmos(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    applyPixelHeights(this, {{nullptr, 11}, {Label1, 96}, {Label3, 16}, {Button1, 16}});
    WindowPlace::place(this, AboutStoredPosition);
    // Closing it never ends the program; only the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

void TFormAboutKelmos::showEvent(QShowEvent *event)
{
    // Labels of this window fit their text in whatever font stands in; measured at the
    // first showing, so that a game never opened here loads none of its fonts.
    if (!FFitted) {
        for (QLabel *label : {Label1, Label2, Label3})
            label->adjustSize();
        FFitted = true;
    }
    QDialog::showEvent(event);
}

void TFormAboutKelmos::Button1Click()
{
    close();
}

#include "KelAbout.h"

#include "FormFonts.h"
#include "Guard.h"
#include "WindowPlace.h"

namespace {
constexpr QPoint StoredPosition(319, 206);
} // namespace

TFormAboutKelmos *FormAboutKelmos = nullptr;

TFormAboutKelmos::TFormAboutKelmos(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    applyPixelHeights(this, {{nullptr, 11}, {Label1, 96}, {Label3, 16}, {Button1, 16}});
    // Labels of this window fit their text in whatever font stands in.
    for (QLabel *label : {Label1, Label2, Label3})
        label->adjustSize();
    WindowPlace::place(this, StoredPosition);
    // Closing it never ends the program; only the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

void TFormAboutKelmos::Button1Click()
{
    close();
}

#pragma once

#include "ui_KelAbout.h"

#include <QDialog>

// The about window: shown without waiting, hidden again by "OKO" or its close box.
class TFormAboutKelmos : public QDialog, public Ui::TFormAboutKelmos
{
    Q_OBJECT
public:
    explicit TFormAboutKelmos(QWidget *parent = nullptr);

    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool FFitted = false;
};

extern TFormAboutKelmos *FormAboutKelmos;

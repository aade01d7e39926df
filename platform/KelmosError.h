#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the game; its text is what the error box shows.
class KelmosError : public std::runtime_error
{
public:
    explicit KelmosError(const QString &text)
        : std::runtime_error(text.toStdString()), FText(text) {}
    const QString &text() const { return FText; }

private:
    QString FText;
};

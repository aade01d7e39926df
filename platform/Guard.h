#pragma once

#include "Dialogs.h"
#include "KelmosError.h"

#include <exception>
#include <utility>

// Runs a handler that Qt calls. Qt's libraries are built without exception support, so
// no error may unwind through them: one that escapes is shown in the error box instead,
// and the event loop goes on.
template <class Handler>
void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const KelmosError &e) {
        ShowErrorBox(e.text());
    } catch (const std::exception &e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

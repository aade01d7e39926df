#pragma once

#include <QString>

// The program's help: a help file in the program's directory, shown at a topic in a
// small viewer window. A missing file shows nothing and raises no error.
namespace Help {
void setHelpFile(const QString &name);
QString helpFile();
// Shows the topic's anchor of the help file; gives false when there is nothing to show.
bool showTopic(const QString &topic);
} // namespace Help

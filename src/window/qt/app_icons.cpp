#include "window/qt/app_icons.h"

#include "platform/workspace.h"
#include "window/qt/system_icons.h"

namespace qw {

namespace {

// "IntelliJ IDEA" and "/Applications/IntelliJ IDEA.app" both become "intellij-idea", the way
// desktop entries name their icons.
QString iconName(QString name) {
    if (name.endsWith(".app")) name.chop(4);
    return name.trimmed().toLower().replace(' ', '-');
}

} // namespace

QIcon appIcon(const PlannedApp& app) {
    useFreedesktopIcons();
    QStringList candidates;
    if (app.bundleID) candidates << QString::fromStdString(*app.bundleID);
    candidates << iconName(QString::fromStdString(app.name))
               << iconName(QString::fromStdString(platform::lastPathComponent(app.url)));
    for (const QString& name : candidates)
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return QIcon::fromTheme("application-x-executable");
}

} // namespace qw

#pragma once

#include "model/ids.h"
#include "window/display_scene.h"

#include <QWidget>

#include <functional>
#include <string>

class QButtonGroup;
class QToolButton;

namespace qw {

// The row above a display on the canvas: the desktop picker (one segment per desktop) and the
// buttons that add and remove desktops. Real controls, so that keyboards and assistive
// technologies reach them. Made afresh whenever the display's list of desktops changes.
class DesktopHeader : public QWidget {
    Q_OBJECT

public:
    using Pick = std::function<void(SpaceID)>;

    DesktopHeader(const DisplayScene& display, Pick pick, QWidget* parent);

    // What the row was made for: a different identity needs a new row.
    const std::string& identity() const { return identity_; }
    static std::string identityOf(const DisplayScene& display);

    // Follows the desktop shown and the buttons' states, and moves the row to its place.
    void follow(const DisplayScene& display);

    QToolButton* addButton() const { return add_; }
    QToolButton* removeButton() const { return remove_; }
    QToolButton* segment(SpaceID space) const;

private:
    std::string identity_;
    QButtonGroup* segments_;
    QToolButton* add_;
    QToolButton* remove_;
};

} // namespace qw

/*
 * Builds the row of real controls above one display: a segmented desktop picker and the add and
 * remove buttons. Each segment keeps its desktop's tag in a "space" property. The constructor lays
 * the row out once from a DisplayScene. follow then updates checks, help, enablement and geometry
 * from later scenes. A click on a segment passes its tag to the Pick callback.
 */
#include "window/qt/desktop_header.h"

#include "window/qt/qt_values.h"
#include "window/qt/system_icons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace qw {

namespace {

// A small borderless button carrying only a system image; its help names it.
QToolButton* smallButton(const char* image, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(systemIcon(image));
    button->setIconSize(QSize(12, 12));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void setHelp(QWidget* widget, const std::string& help) {
    widget->setToolTip(toQt(help));
    widget->setAccessibleName(toQt(help));
}

} // namespace

// Joins display UUID, numeric id and picker identity with "|", so a change in any of them gives a
// new identity and a new row.
std::string DesktopHeader::identityOf(const DisplayScene& display) {
    return display.display.uuid + "|" + std::to_string(display.display.id) + "|" + display.picker.identity;
}

DesktopHeader::DesktopHeader(const DisplayScene& display, Pick pick, QWidget* parent)
    : QWidget(parent), identity_(identityOf(display)), segments_(new QButtonGroup(this)) {
    QFont small = font();
    // Shrinks the font to 90% with a floor of 7 points: 10 points gives 9, and 7.5 gives 7, not
    // 6.75.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.9));
    setFont(small);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(DisplayScene::headerSpacing));
    row->addStretch(1);

    // With an empty picker there are no segments and no click connection, so follow and segment
    // find no buttons.
    if (!display.picker.isEmpty()) {
        auto* picker = new QWidget(this);
        picker->setAccessibleName(toQt(display.picker.label));
        picker->setToolTip(SpacePicker::help);
        auto* segmentsRow = new QHBoxLayout(picker);
        segmentsRow->setContentsMargins(0, 0, 0, 0);
        segmentsRow->setSpacing(0);
        for (const SpacePicker::Segment& s : display.picker.segments) {
            auto* button = new QToolButton(picker);
            button->setCheckable(true);
            // The tag is stored as qulonglong; follow, segment and the click handler all read it
            // back with toULongLong to compare it with a SpaceID.
            button->setProperty("space", QVariant::fromValue<qulonglong>(s.tag));
            if (s.image) {
                button->setIcon(systemIcon(*s.image));
                button->setIconSize(QSize(12, 12));
            } else {
                button->setText(toQt(s.text));
            }
            setHelp(button, s.help ? *s.help : SpacePicker::help);
            // setHelp named the button with the shared picker help, so a segment without its own
            // help is renamed by its text to tell the segments apart.
            if (!s.help) button->setAccessibleName(toQt(s.text));
            segments_->addButton(button);
            segmentsRow->addWidget(button);
        }
        row->addWidget(picker);
        // The callback is moved into the lambda, which lives as long as the button group.
        connect(segments_, &QButtonGroup::buttonClicked, this, [pick = std::move(pick)](QAbstractButton* button) {
            pick(button->property("space").toULongLong());
        });
    }

    add_ = smallButton(DesktopButtons::addImage, this);
    remove_ = smallButton(DesktopButtons::removeImage, this);
    row->addWidget(add_);
    row->addWidget(remove_);
    row->addStretch(1);
    follow(display);
}

void DesktopHeader::follow(const DisplayScene& display) {
    for (QAbstractButton* button : segments_->buttons())
        button->setChecked(button->property("space").toULongLong() == display.picker.selection);
    setHelp(add_, display.buttons.addHelp);
    remove_->setEnabled(display.buttons.canRemove);
    remove_->setToolTip(toQt(display.buttons.removeHelp));
    // Named even without a desktop to remove, so that every control has a name.
    remove_->setAccessibleName(display.buttons.removeHelp.empty() ? QStringLiteral("Remove desktop")
                                                                  : toQt(display.buttons.removeHelp));
    // Places the row at the scene's header rectangle, rounded outward to whole pixels.
    setGeometry(toQt(display.header).toAlignedRect());
}

QToolButton* DesktopHeader::segment(SpaceID space) const {
    for (QAbstractButton* button : segments_->buttons())
        if (button->property("space").toULongLong() == space) return static_cast<QToolButton*>(button);
    return nullptr;
}

} // namespace qw

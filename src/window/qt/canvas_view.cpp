/*
 * A Qt widget that shows the layout canvas. It watches the Inventory, the LayoutEditor and the
 * previews, and any change marks its scene stale and schedules a repaint. The scene is rebuilt
 * from those shared objects for each paint and whenever it is read while stale or of the wrong
 * geometry. One DesktopHeader child per display is kept in sync with the scene, and these syncs
 * are coalesced into one queued call after a burst of changes. Tooltips come from hit-testing the
 * scene's window tiles.
 */
#include "window/qt/canvas_view.h"

#include "editor/layout_editor.h"
#include "system/inventory.h"
#include "window/canvas_hit_test.h"
#include "window/qt/desktop_header.h"
#include "window/qt/qt_values.h"
#include "window/window_previews.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace qw {

CanvasView::CanvasView(ViewEnvironment& env, QWidget* parent)
    : QWidget(parent), env_(env), painter_(palette(), font()) {
    setMinimumSize(minimumWidth, minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Every watched change goes through changed(), which handles redraw and header sync alike.
    subscriptions_.push_back(env_.inventory.observeDisplays([this](const auto&) { changed(); }));
    subscriptions_.push_back(env_.inventory.observeWindows([this](const auto&) { changed(); }));
    using Property = LayoutEditor::Property;
    for (const Property property : {Property::pending, Property::selected, Property::multiSelection, Property::arranging,
                                    Property::placed, Property::desktops, Property::plannedApps, Property::tileGroups})
        subscriptions_.push_back(env_.editor.observe(property, [this] { changed(); }));
    subscriptions_.push_back(env_.previews.observeImages([this](const PreviewImages&) { changed(); }));
    // Header rows are created at once rather than waiting for the first change.
    syncHeaders();
}

CanvasView::~CanvasView() = default;

QSize CanvasView::sizeHint() const { return QSize(1060, 560); }

void CanvasView::showDesktop(const std::string& displayUUID, SpaceID space) {
    const auto entry = shownSpace_.find(displayUUID);
    // Picking the desktop already shown causes no redraw.
    if (entry != shownSpace_.end() && entry->second == space) return;
    shownSpace_[displayUUID] = space;
    changed();
}

void CanvasView::changed() {
    stale_ = true;
    update();
    // While a sync is queued, further changes only mark the scene stale and request a repaint.
    if (syncQueued_) return;
    syncQueued_ = true;
    // Several of the shared objects change in one go (a refresh replaces displays and windows):
    // the header rows follow once, after all of them.
    QMetaObject::invokeMethod(this, &CanvasView::syncHeaders, Qt::QueuedConnection);
}

void CanvasView::rebuildScene() {
    scene_ = CanvasScene::make(sources(), env_.previews.images(), Size{double(width()), double(height())}, metrics);
    stale_ = false;
}

const CanvasScene& CanvasView::scene() {
    // Also rebuilds when the canvas size or displays imply a different geometry than the cached
    // one, such as after a resize before the next paint.
    if (stale_ || !scene_ || scene_->geometry != CanvasGeometry::make(Size{double(width()), double(height())},
                                                                       env_.inventory.displays(), metrics))
        rebuildScene();
    return *scene_;
}

DesktopHeader* CanvasView::header(DisplayID display) const {
    const auto it = headers_.find(display);
    return it == headers_.end() ? nullptr : it->second;
}

void CanvasView::syncHeaders() {
    syncQueued_ = false;
    const CanvasScene& current = scene();
    std::map<DisplayID, DesktopHeader*> kept;
    for (const DisplayScene& display : current.displays) {
        DesktopHeader* row = header(display.display.id);
        // A row whose identity no longer matches its display is replaced instead of updated.
        if (row && row->identity() != DesktopHeader::identityOf(display)) {
            delete row;
            row = nullptr;
        }
        if (!row) {
            row = new DesktopHeader(display, [this, uuid = display.display.uuid](SpaceID space) { showDesktop(uuid, space); }, this);
            row->show();
        } else {
            row->follow(display);
        }
        // Rows carried over are removed from headers_, so what remains afterwards belongs to
        // displays no longer present.
        headers_.erase(display.display.id);
        kept[display.display.id] = row;
    }
    for (auto& [id, row] : headers_) delete row; // displays that went away
    headers_ = std::move(kept);
}

void CanvasView::paintEvent(QPaintEvent*) {
    // The scene is rebuilt unconditionally here; scene() alone rebuilds only when something looks
    // out of date.
    rebuildScene(); // every redraw reads the shared objects afresh
    QPainter painter(this);
    painter_.paint(painter, *scene_, devicePixelRatioF());
}

void CanvasView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The headers are placed from the new size straight away.
    stale_ = true;
    syncHeaders();
}

bool CanvasView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const CanvasScene& current = scene();
        // The tooltip is tied to the tile's rectangle, so moving off the tile hides it.
        if (const auto hit = windowAt(current, fromQt(QPointF(help->pos())))) {
            const WindowTile& tile = current.tiles[hit->index];
            QToolTip::showText(help->globalPos(), toQt(tile.helpText), this, toQt(tile.frame).toAlignedRect());
        } else {
            QToolTip::hideText();
            // Over no tile, any shown tooltip is hidden and the event is marked ignored.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CanvasView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // A new palette, font or style rebuilds the painter's fonts and renderer and empties its
        // tile cache.
        painter_.setStyle(palette(), font());
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace qw

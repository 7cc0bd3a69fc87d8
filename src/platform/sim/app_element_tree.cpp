/*
 * Answers accessibility queries against the simulated world. An AXElement (a pid plus a node that
 * encodes a kind and a window number) maps to a running app, one of its windows, or the close
 * button in that window's title bar. copyAttributeValue dispatches reads by node kind to
 * applicationAttribute, windowAttribute and closeButtonAttribute. Settability checks, writes,
 * action lists and actions first re-read the element through those paths so that invalid elements
 * fail the same way. Changes go into state_.world directly, or through carryOut with timeline_ for
 * moves and closes, and per-app behaviour flags shape every answer. The front of world.windows is
 * the frontmost window.
 */
#include "platform/sim/app_element_tree.h"

#include "platform/main_loop.h"
#include "platform/sim/sim_timeline.h"
#include "platform/sim/sim_title_bar.h"
#include "platform/sim/world_mutator.h"

#include <algorithm>
#include <cmath>

namespace qw::sim {

namespace Names = platform::AXNames;

namespace {

// The node holds the window id, which windowOf later recovers with nodes::numberOf.
AXElement windowElement(const Window& window) { return AXElement{window.pid, nodes::make(nodes::window, window.id)}; }

AXElement closeButtonElement(const Window& window) {
    return AXElement{window.pid, nodes::make(nodes::closeButton, window.id)};
}

bool isShown(const Window& window, const std::vector<SpaceID>& shown) {
    // A window with no spaces is never shown.
    return std::any_of(window.spaces.begin(), window.spaces.end(), [&](SpaceID space) {
        return std::find(shown.begin(), shown.end(), space) != shown.end();
    });
}

Size clamped(Size size, const AppBehaviour& behaviour) {
    // The minimum is applied before the maximum, so the maximum wins when they conflict. A width
    // of 100 with a minimum of 300 and a maximum of 200 ends at 200.
    if (behaviour.minSize) {
        size.width = std::max(size.width, behaviour.minSize->width);
        size.height = std::max(size.height, behaviour.minSize->height);
    }
    if (behaviour.maxSize) {
        size.width = std::min(size.width, behaviour.maxSize->width);
        size.height = std::min(size.height, behaviour.maxSize->height);
    }
    return size;
}

std::vector<AXElement> elementsOf(const std::vector<const Window*>& windows) {
    std::vector<AXElement> elements;
    for (const Window* w : windows) elements.push_back(windowElement(*w));
    return elements;
}

} // namespace

bool AppElementTree::owns(const AXElement& element) const {
    const auto kind = nodes::kindOf(element.node);
    if (kind != nodes::application && kind != nodes::window && kind != nodes::closeButton) return false;
    // Only the kind and the running pid are checked, so a window element for a closed window is
    // still owned here.
    return runningApp(state_.world, element.pid) != nullptr;
}

const Window* AppElementTree::windowOf(const AXElement& element) const {
    const Window* window = state_.window(nodes::numberOf(element.node));
    // A window number paired with another app's pid yields nothing, so an element can reach only
    // its own app's windows.
    return window && window->pid == element.pid ? window : nullptr;
}

std::vector<const Window*> AppElementTree::exposedWindows(const App& app) const {
    const std::vector<SpaceID> shown = shownSpaces(state_.world);
    std::vector<const Window*> exposed;
    for (const Window& w : state_.world.windows)
        if (w.pid == app.pid && (w.minimized || isShown(w, shown))) exposed.push_back(&w);
    return exposed;
}

std::optional<AXElement> AppElementTree::focusedWindow(const App& app) const {
    // The frontmost exposed window that is not minimized has the focus; an app with only minimized
    // windows has none.
    for (const Window* w : exposedWindows(app))
        if (!w->minimized) return windowElement(*w);
    return std::nullopt;
}

std::optional<Rect> AppElementTree::closeButtonFrame(const App& app, const Window& window) const {
    const TitleBarLayout layout = TitleBarLayout::of(app);
    const auto& parts = layout.elements();
    // The first title-bar element with the button role is the close button. A layout without one
    // gives the window no close button, which makes its close-button element invalid.
    const auto button =
        std::find_if(parts.begin(), parts.end(), [](const TitleBarElement& e) { return e.role == Names::buttonRole; });
    if (button == parts.end()) return std::nullopt;
    // The layout frame is relative to the window's origin. A button at (7, 5) in a window at (100,
    // 200) lands at (107, 205).
    return button->frame.offsetBy(window.frame.x(), window.frame.y());
}

// ---- Reading ---------------------------------------------------------------------------------------

AXResult<AXAttributeValue> AppElementTree::copyAttributeValue(const AXElement& element, std::string_view attribute) {
    const App* app = runningApp(state_.world, element.pid);
    // The order of checks matters: the app must be running, application elements need no window,
    // others need a window of this pid, and close-button elements need a button in the layout.
    if (!app) return AXError::invalidUIElement;
    const auto kind = nodes::kindOf(element.node);
    if (kind == nodes::application) return applicationAttribute(*app, attribute);
    const Window* window = windowOf(element);
    if (!window) return AXError::invalidUIElement;
    if (kind == nodes::window) return windowAttribute(*app, *window, attribute);
    if (!closeButtonFrame(*app, *window)) return AXError::invalidUIElement;
    return closeButtonAttribute(*app, *window, attribute);
}

AXResult<AXAttributeValue> AppElementTree::applicationAttribute(const App& app, std::string_view attribute) const {
    if (attribute == Names::role) return AXAttributeValue{std::string(Names::applicationRole)};
    if (attribute == Names::title) return AXAttributeValue{app.name};
    if (attribute == Names::windows || attribute == Names::children) {
        // An app that hides its windows lists none, neither as windows nor as children.
        if (app.behaviour.hidesWindows) return AXAttributeValue{std::vector<AXElement>{}};
        return AXAttributeValue{elementsOf(exposedWindows(app))};
    }
    if (attribute == Names::focusedWindow || attribute == Names::mainWindow) {
        // An app that hides its windows still answers for the one that has the focus.
        const auto focused = attribute == Names::mainWindow && app.behaviour.hidesWindows ? std::nullopt
                                                                                           : focusedWindow(app);
        if (!focused) return AXError::noValue;
        return AXAttributeValue{*focused};
    }
    if (attribute == Names::enhancedUserInterface) return AXAttributeValue{app.behaviour.enhancedUserInterface};
    if (attribute == Names::hidden) return AXAttributeValue{app.hidden};
    return AXError::attributeUnsupported;
}

AXResult<AXAttributeValue> AppElementTree::windowAttribute(const App& app, const Window& window,
                                                           std::string_view attribute) const {
    if (attribute == Names::role) return AXAttributeValue{std::string(Names::windowRole)};
    if (attribute == Names::subrole) return AXAttributeValue{std::string(Names::standardWindowSubrole)};
    if (attribute == Names::title) return AXAttributeValue{window.title};
    if (attribute == Names::position) return AXAttributeValue{window.frame.origin};
    if (attribute == Names::size) return AXAttributeValue{window.frame.size};
    if (attribute == Names::minimized) return AXAttributeValue{window.minimized};
    // A window's parent is always its application element, never another window.
    if (attribute == Names::parent) return AXAttributeValue{AXElement{app.pid, AXElement::applicationNode}};
    if (attribute == Names::closeButton) {
        if (!closeButtonFrame(app, window)) return AXError::noValue;
        return AXAttributeValue{closeButtonElement(window)};
    }
    if (attribute == Names::children) {
        std::vector<AXElement> children;
        // The close button is the only child a window can have.
        if (closeButtonFrame(app, window)) children.push_back(closeButtonElement(window));
        return AXAttributeValue{children};
    }
    if (attribute == Names::main || attribute == Names::focused) {
        // Both attributes are true for the focused window alone, so at most one window of an app
        // reports them.
        const auto focused = focusedWindow(app);
        return AXAttributeValue{focused && *focused == windowElement(window)};
    }
    return AXError::attributeUnsupported;
}

AXResult<AXAttributeValue> AppElementTree::closeButtonAttribute(const App& app, const Window& window,
                                                                std::string_view attribute) const {
    // The frame is dereferenced unchecked, so callers must have confirmed that the layout has a
    // close button, as copyAttributeValue does.
    const Rect frame = *closeButtonFrame(app, window);
    if (attribute == Names::role) return AXAttributeValue{std::string(Names::buttonRole)};
    if (attribute == Names::subrole) return AXAttributeValue{std::string(Names::closeButtonSubrole)};
    if (attribute == Names::parent || attribute == Names::window) return AXAttributeValue{windowElement(window)};
    if (attribute == Names::position) return AXAttributeValue{frame.origin};
    if (attribute == Names::size) return AXAttributeValue{frame.size};
    if (attribute == Names::children) return AXAttributeValue{std::vector<AXElement>{}};
    return AXError::attributeUnsupported;
}

AXResult<WindowID> AppElementTree::windowNumber(const AXElement& element) {
    // Elements of other kinds fail with failure rather than invalidUIElement.
    if (nodes::kindOf(element.node) != nodes::window) return AXError::failure;
    const Window* window = windowOf(element);
    if (!window) return AXError::invalidUIElement;
    return window->id;
}

// ---- Writing ---------------------------------------------------------------------------------------

AXResult<bool> AppElementTree::isAttributeSettable(const AXElement& element, std::string_view attribute) {
    const auto value = copyAttributeValue(element, attribute);
    // Any read error except noValue is returned as is. An attribute that merely has no value right
    // now, such as a main window while none is focused, still gets an answer.
    if (!value && value.error() != AXError::noValue) return value.error();
    // The read above succeeded or gave noValue, and both need a running app, so this lookup finds
    // one.
    const App& app = *runningApp(state_.world, element.pid);
    switch (nodes::kindOf(element.node)) {
    case nodes::application:
        return attribute == Names::enhancedUserInterface || attribute == Names::hidden;
    case nodes::window:
        if (attribute == Names::size) return !app.behaviour.fixedSize;
        return attribute == Names::position || attribute == Names::minimized;
    default:
        // Close buttons have nothing settable.
        return false;
    }
}

AXError AppElementTree::setAttributeValue(const AXElement& element, std::string_view attribute,
                                          const AXAttributeValue& value) {
    App* app = runningApp(state_.world, element.pid);
    if (!app) return AXError::invalidUIElement;
    const auto kind = nodes::kindOf(element.node);
    if (kind == nodes::application) {
        // on is null unless the value holds a bool; both settable attributes reject anything else.
        const bool* on = std::get_if<bool>(&value);
        if (attribute == Names::enhancedUserInterface) {
            if (!on) return AXError::illegalArgument;
            app->behaviour.enhancedUserInterface = *on;
            return AXError::success;
        }
        if (attribute == Names::hidden) {
            if (!on) return AXError::illegalArgument;
            app->hidden = *on;
            return AXError::success;
        }
        // A readable attribute that cannot be written gives failure, and an unknown one
        // attributeUnsupported. An attribute whose read fails, such as focusedWindow with none
        // focused, also gives attributeUnsupported.
        return applicationAttribute(*app, attribute) ? AXError::failure : AXError::attributeUnsupported;
    }
    const Window* window = windowOf(element);
    if (!window) return AXError::invalidUIElement;
    if (kind == nodes::window) return setWindowAttribute(*app, *window, attribute, value);
    return closeButtonAttribute(*app, *window, attribute) ? AXError::failure : AXError::attributeUnsupported;
}

AXError AppElementTree::setWindowAttribute(const App& app, const Window& window, std::string_view attribute,
                                           const AXAttributeValue& value) {
    if (attribute == Names::position) {
        const Point* position = std::get_if<Point>(&value);
        if (!position) return AXError::illegalArgument;
        // refusesMove holds the error code to return, and the window does not move.
        if (app.behaviour.refusesMove) return static_cast<AXError>(*app.behaviour.refusesMove);
        // The app's offset shifts where the window lands. A request for (100, 50) with an offset
        // of (0, 20) puts it at (100, 70).
        const Point at{position->x + app.behaviour.offset.x, position->y + app.behaviour.offset.y};
        return moveTo(app, window, Rect(at, window.frame.size));
    }
    if (attribute == Names::size) {
        const Size* size = std::get_if<Size>(&value);
        if (!size) return AXError::illegalArgument;
        if (app.behaviour.fixedSize) return AXError::attributeUnsupported;
        Size landed = clamped(*size, app.behaviour);
        if (app.behaviour.enhancedUserInterface) {
            // The resize animates; what is read back meanwhile is halfway there.
            const Size from = window.frame.size;
            // From a width of 401 towards 800, the halfway value is 600.5, which std::round makes
            // 601.
            landed = Size{std::round(from.width + (landed.width - from.width) / 2),
                          std::round(from.height + (landed.height - from.height) / 2)};
        }
        return moveTo(app, window, Rect(window.frame.origin, landed));
    }
    if (attribute == Names::minimized) {
        const bool* minimized = std::get_if<bool>(&value);
        if (!minimized) return AXError::illegalArgument;
        auto& windows = state_.world.windows;
        // window came from the world through windowOf, so searching by its id finds the writable
        // copy.
        const auto it = std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.id == window.id; });
        it->minimized = *minimized;
        return AXError::success;
    }
    // The unknown-attribute rule here matches setAttributeValue's: readable gives failure,
    // unreadable gives attributeUnsupported.
    return windowAttribute(app, window, attribute) ? AXError::failure : AXError::attributeUnsupported;
}

AXError AppElementTree::moveTo(const App& app, const Window& window, const Rect& frame) {
    const WindowID id = window.id;
    const Rect before = window.frame;
    // When carryOut reports the move as not done, no snap-back is scheduled.
    if (carryOut(state_, timeline_, moveWindow(state_.world, id, frame))) return AXError::failure; // full screen
    if (app.behaviour.snapsBack) {
        // One snap back per burst of moves: the window returns to where it was before the first.
        const Duration now = state_.elapsed();
        // snapBacks_ holds, per window, when its scheduled snap-back falls due. If snapBackDelay
        // is 0.5 s, moves at 0 and at 0.2 s schedule one return at 0.5 s to where the window was
        // before the first move; a move at 0.6 s schedules another.
        const auto pending = snapBacks_.find(id);
        if (pending == snapBacks_.end() || pending->second <= now) {
            snapBacks_[id] = now + fromSeconds(snapBackDelay);
            timeline_.add(TimelineEvent{snapBackDelay, events::MoveWindow{id, before}});
        }
    }
    return AXError::success;
}

// ---- Actions ---------------------------------------------------------------------------------------

AXResult<std::vector<std::string>> AppElementTree::copyActionNames(const AXElement& element) {
    const auto role = copyAttributeValue(element, Names::role);
    // Reading the role validates the element, so invalid elements report the read's error.
    if (!role) return role.error();
    switch (nodes::kindOf(element.node)) {
    case nodes::window:
        return std::vector<std::string>{Names::raise};
    case nodes::closeButton:
        return std::vector<std::string>{Names::press};
    default:
        // Application elements have no actions.
        return std::vector<std::string>{};
    }
}

AXError AppElementTree::performAction(const AXElement& element, std::string_view action) {
    const auto names = copyActionNames(element);
    if (!names) return names.error();
    // An action not listed for the element's kind is refused, so pressing a window or raising a
    // close button fails.
    if (std::find(names->begin(), names->end(), action) == names->end()) return AXError::actionUnsupported;
    // The element was validated above, so windowOf finds the window; for a close button this is
    // its window.
    const WindowID id = windowOf(element)->id;
    if (action == Names::press) {
        // The press is taken; the app then asks the user (about unsaved changes) and the window stays.
        if (runningApp(state_.world, element.pid)->behaviour.asksBeforeClosing) return AXError::success;
        // A true result from carryOut means the close was not done.
        return carryOut(state_, timeline_, closeWindow(state_.world, id)) ? AXError::failure : AXError::success;
    }
    // Raising brings the window in front of every other window.
    auto& windows = state_.world.windows;
    const auto it = std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.id == id; });
    // Only the raised window moves: [A, B, C] with C raised becomes [C, A, B]. The index is then
    // invalidated because positions changed.
    std::rotate(windows.begin(), it, std::next(it));
    state_.windowIndex.invalidate();
    return AXError::success;
}

// ---- Hit-testing -----------------------------------------------------------------------------------

std::optional<AXElement> AppElementTree::elementAt(Point position, std::optional<ProcessID> process) {
    const Window* w = frontmostWindowAt(state_.world, position);
    // The frontmost window there covers whatever lies behind it, whichever process asks.
    if (!w || (process && w->pid != *process)) return std::nullopt;
    const App& app = *runningApp(state_.world, w->pid);
    // The close button is tested first and wins inside its frame; anywhere else in the window
    // gives the window.
    if (const auto button = closeButtonFrame(app, *w); button && button->contains(position))
        return closeButtonElement(*w);
    return windowElement(*w);
}

} // namespace qw::sim

#pragma once

namespace qw {

namespace platform {
struct Platform;
}
class AutoRestorer;
class Inventory;
class LayoutEditor;
class LayoutStore;
class Permissions;
class WindowPreviews;

// The long-lived objects the app shell makes once at start and keeps until it quits. Every view
// reads and acts through these references; none of them is ever replaced.
struct ViewEnvironment {
    platform::Platform& platform;
    Inventory& inventory;
    LayoutEditor& editor;
    LayoutStore& store;
    AutoRestorer& autoRestorer;
    Permissions& permissions;
    WindowPreviews& previews;
};

} // namespace qw

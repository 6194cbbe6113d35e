#pragma once

#include <memory>

#include "desktop_app/window/window_module.h"

namespace quorvel::desktop {

// The GTK window with its WebKit view; see Window.
class MainWindow : public Window {
public:
    explicit MainWindow(const WindowOptions& options);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void run() override;
    void close() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel::desktop

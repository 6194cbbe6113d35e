/*
 * Builds the GTK main window that holds a WebKit view of the local server's front end, and
 * connects page script to FileAPI. The injected bridge script posts JSON calls to the "quorvel"
 * handler. on_message checks the page's origin, runs the call on a detached thread and posts the
 * JSON answer back to the window thread through on_window_thread. Save dialogs asked for from
 * those threads are shown on the window thread while the caller blocks, and a shared Bridge counts
 * the calls in flight so run() can keep the loop going briefly after the window closes. Navigation
 * outside the server root goes to the system browser, page downloads ask for a destination, and
 * environment test hooks can script dialog answers, run a page script and save a snapshot.
 */
#include "desktop_app/window/main_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "common/log.h"
#include "desktop_app/file_api.h"
#include "desktop_app/window/bridge_script.h"
#include "desktop_app/window/system_browser.h"

namespace quorvel::desktop {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Quorvel - Invoice Management";
constexpr int kWidth = 1200, kHeight = 1100, kMinWidth = 800, kMinHeight = 600;
// Must match the handler name in the bridge script and the detail of the signal connected in the
// constructor.
constexpr const char* kHandlerName = "quorvel";

// Test hooks, read from the environment: a file whose lines answer the save dialogs in turn
// (an empty line cancels), a script run in the page once it has loaded, and where to save a
// picture of the page after it ran. With the script, the window closes itself afterwards.
const char* test_hook(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, so setting a hook variable to "" turns that hook off.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `work` on the window's thread (the one iterating the default main context).
template <class F>
void on_window_thread(F work) {
    // g_idle_add carries only a pointer, so the callable goes on the heap. The callback takes it
    // into a unique_ptr and deletes it after one run, and G_SOURCE_REMOVE makes the source fire
    // once.
    auto* task = new F(std::move(work));
    g_idle_add(
        [](gpointer data) -> gboolean {
            std::unique_ptr<F> f(static_cast<F*>(data));
            (*f)();
            return G_SOURCE_REMOVE;
        },
        task);
}

// The native save dialog of the main window. Bridge calls run on their own threads; the dialog
// itself is shown on the window's thread while the calling thread waits for the answer.
class GtkSaveDialog : public SaveDialog {
public:
    // The answers file is only remembered here and is read at the first dialog.
    explicit GtkSaveDialog(GtkWindow* parent) : parent_(parent) {
        if (const char* answers = test_hook("QUORVEL_TEST_SAVE_ANSWERS")) {
            answers_file_ = answers;
        }
    }

    std::optional<fs::path> choose(const SaveDialogRequest& request) override {
        // With test answers no GTK dialog is shown, from any thread.
        if (answers_file_) return test_answer(request);
        return ask_from_other_thread(request);
    }

    // For callers already on the window's thread (downloads the page starts itself).
    std::optional<fs::path> choose_here(const SaveDialogRequest& request) {
        if (answers_file_) return test_answer(request);
        // Called on the window thread itself; going through ask_from_other_thread here would wait
        // on a task that cannot run until this returns.
        return closing_ ? std::nullopt : show(request);
    }

    // Once the window is gone, dialogs still asked for answer "cancelled".
    void set_closing() { closing_ = true; }

private:
    std::optional<fs::path> ask_from_other_thread(const SaveDialogRequest& request) {
        // The caller blocks on the future until the window thread runs the task. It must therefore
        // not be called on the window thread, which is why choose_here exists.
        auto answer = std::make_shared<std::promise<std::optional<fs::path>>>();
        auto chosen = answer->get_future();
        on_window_thread([this, request, answer] {
            // closing_ is read when the task runs, so a dialog queued before the window closed
            // still answers "cancelled".
            answer->set_value(closing_ ? std::nullopt : show(request));
        });
        return chosen.get();
    }

    // The native dialog runs its own nested loop until it closes, so the window keeps repainting
    // while the bridge thread waits.
    std::optional<fs::path> show(const SaveDialogRequest& request) {
        GtkFileChooserNative* native =
            gtk_file_chooser_native_new("Save", parent_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
        // With overwrite confirmation an existing file is only returned after the user agreed,
        // which the download handler relies on when it allows overwriting.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
        gtk_file_chooser_set_current_name(chooser, request.proposed_name.c_str());
        // The pattern is added only together with a non-empty filter name.
        if (!request.filter_name.empty()) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, request.filter_name.c_str());
            gtk_file_filter_add_pattern(filter, request.filter_pattern.c_str());
            gtk_file_chooser_add_filter(chooser, filter);
        }
        std::optional<fs::path> chosen;
        if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) == GTK_RESPONSE_ACCEPT) {
            // A location with no local filename gives null and counts as cancelled.
            if (char* name = gtk_file_chooser_get_filename(chooser)) {
                chosen = fs::path(name);
                g_free(name);
            }
        }
        g_object_unref(native);
        return chosen;
    }

    // Bridge threads can ask at the same time, so the shared deque is guarded. Lines are read once
    // and used up in order. With the file "a.pdf", "", "b.zip", the first dialog answers a.pdf,
    // the second cancels, the third answers b.zip, and the fourth and later cancel. A file that
    // cannot be opened leaves the deque empty, so every dialog cancels.
    std::optional<fs::path> test_answer(const SaveDialogRequest& request) {
        std::lock_guard lock(mutex_);
        if (!answers_) {
            answers_.emplace();
            std::ifstream in(*answers_file_);
            for (std::string line; std::getline(in, line);) answers_->push_back(line);
        }
        // Logged so a test can check what each dialog was asked to show.
        log::line("Save dialog: folder " + request.folder.string() + ", name " + request.proposed_name +
                  ", filter " + (request.filter_name.empty() ? std::string("none") : request.filter_name));
        if (answers_->empty()) return std::nullopt;
        std::string answer = answers_->front();
        answers_->pop_front();
        if (answer.empty()) return std::nullopt;
        return fs::path(answer);
    }

    GtkWindow* parent_;
    std::atomic<bool> closing_{false};
    std::optional<std::string> answers_file_;
    std::mutex mutex_;
    // Empty optional: not read yet; empty deque: read and used up.
    std::optional<std::deque<std::string>> answers_;
};

// What the bridge threads share; it outlives the window when a call is still running.
struct Bridge {
    // dialog is declared before api, so it is built first and api's reference to it is valid.
    // Swapping the members would break this.
    Bridge(GtkWindow* parent, int port) : dialog(parent), api(port, dialog, open_in_system_browser) {}
    GtkSaveDialog dialog;
    FileAPI api;
    // Raised in on_message on the window thread and lowered in the answer task; run() waits while
    // it is above zero.
    std::atomic<int> running{0};
};

bool same_origin(const std::string& uri, const std::string& root) {
    return uri.compare(0, root.size(), root) == 0 && (uri.size() == root.size() || uri[root.size()] == '/' ||
                                                      uri[root.size()] == '?' || uri[root.size()] == '#');
}

}  // namespace

struct MainWindow::Impl {
    std::string root;  // the server's root URL, without the final "/"
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    std::shared_ptr<Bridge> bridge;
    // Makes the test page script run only after the first finished load.
    bool page_script_started = false;

    bool from_own_page() const {
        // Null before anything has loaded, which counts as a foreign page.
        const char* uri = webkit_web_view_get_uri(view);
        return uri != nullptr && same_origin(uri, root);
    }

    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Only the front end's own pages may save files or open URLs.
        if (!self->from_own_page()) {
            // An error reply rejects the promise in the page.
            webkit_script_message_reply_return_error_message(reply, "Not available on this page");
            return TRUE;
        }
        char* text = jsc_value_to_string(value);
        std::string message = text != nullptr ? text : "";
        g_free(text);
        // The context and reply are used after this handler returns, so they get extra references
        // here; the answer task releases both.
        JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
        webkit_script_message_reply_ref(reply);
        // The copied shared_ptr keeps the dialog and api alive even if the window and Impl are
        // destroyed first.
        auto bridge = self->bridge;
        // Counted before the thread starts, so run() cannot miss a call that is about to begin.
        ++bridge->running;
        // Off the window's thread: the operation fetches from the server and waits for a dialog.
        std::thread([bridge, message = std::move(message), reply, context] {
            std::string result, error;
            try {
                // Expects {"op": ..., "args": ...}. A missing "op" throws through at(), and
                // missing args become an empty object. Every exception, unknown operations
                // included, becomes the error text.
                const auto call = json::parse(message);
                // The result travels as JSON text, which the bridge script parses with JSON.parse.
                result = bridge->api.call(call.at("op").get<std::string>(), call.value("args", json::object())).dump();
            } catch (const std::exception& e) {
                error = e.what();
                log::line("Bridge call refused: " + error);
            }
            // GTK and WebKit objects are touched only on the window thread, so the answer is
            // delivered there.
            on_window_thread([bridge, reply, context, result = std::move(result), error = std::move(error)] {
                if (error.empty()) {
                    JSCValue* answer = jsc_value_new_string(context, result.c_str());
                    webkit_script_message_reply_return_value(reply, answer);
                    g_object_unref(answer);
                } else {
                    webkit_script_message_reply_return_error_message(reply, error.c_str());
                }
                webkit_script_message_reply_unref(reply);
                g_object_unref(context);
                --bridge->running;
            });
        }).detach();
        // TRUE tells WebKit the reply is handled and will be returned later.
        return TRUE;
    }

    // Links that leave the front end open in the system's browser, not in the window.
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Other decisions, such as responses, keep WebKit's default handling.
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // about: URLs count as our own, so blank pages load in the view.
        const bool ours = same_origin(uri, self->root) || uri.rfind("about:", 0) == 0;
        // Own navigation in the view proceeds. An own link meant for a new window is ignored and
        // handed to the browser, and any foreign URL is ignored and handed to the browser.
        if (ours && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
        webkit_policy_decision_ignore(decision);
        if (!ours || type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            try {
                open_in_system_browser(uri);
            } catch (const std::exception& e) {
                log::line(std::string("Open URL error: ") + e.what());
            }
        }
        return TRUE;
    }

    // Files the page downloads itself (a form's answer, a link to a file) go where the user
    // picks, and are written as they arrive.
    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
        // Each download gets its own handlers, with Impl as the data for choosing its destination.
        g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
        // Cancelling from our own dialog ends as CANCELLED_BY_USER, so it is not logged as a
        // failure.
        g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer) {
                             if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
                                 return;
                             log::line(std::string("Download failed: ") + (error ? error->message : "unknown"));
                         }),
                         nullptr);
    }

    static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Runs on the window thread, so choose_here is used. An empty filter name means no filter.
        auto chosen = self->bridge->dialog.choose_here(
            SaveDialogRequest{downloads_folder(), suggested_name ? suggested_name : "", "", ""});
        if (!chosen) {
            // Cancelling here is what makes the download fail as cancelled by the user.
            webkit_download_cancel(download);
            return TRUE;
        }
        // WebKit takes the destination as a URI, not a path.
        char* uri = g_filename_to_uri(chosen->c_str(), nullptr, nullptr);
        webkit_download_set_allow_overwrite(download, TRUE);  // the dialog asked already
        webkit_download_set_destination(download, uri);
        g_free(uri);
        return TRUE;
    }

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Only the first finished load can start the test script.
        if (event != WEBKIT_LOAD_FINISHED || self->page_script_started) return;
        const char* script = test_hook("QUORVEL_TEST_PAGE_SCRIPT");
        if (script == nullptr) return;
        self->page_script_started = true;
        std::string body;
        try {
            body = read_text(script);
        } catch (const std::exception& e) {
            log::line(std::string("Page script error: ") + e.what());
            // Closing the window ends gtk_main, so a test with an unreadable script still ends.
            gtk_window_close(GTK_WINDOW(self->window));
            return;
        }
        // The text runs as an async function body; self is passed as data, so Impl must outlive
        // the call.
        webkit_web_view_call_async_javascript_function(self->view, body.c_str(), static_cast<gssize>(body.size()),
                                                       nullptr, nullptr, nullptr, nullptr, on_page_script_done, self);
    }

    static void on_page_script_done(GObject* object, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(object), result, &error);
        if (value == nullptr) {
            log::line(std::string("Page script error: ") + (error ? error->message : "unknown"));
            g_clear_error(&error);
        } else {
            // Logged as JSON so a test can read the page script's result from the log.
            char* text = jsc_value_to_json(value, 0);
            log::line(std::string("Page script result: ") + (text ? text : "null"));
            g_free(text);
            g_object_unref(value);
        }
        // Without a snapshot path the test run ends right after the script.
        if (test_hook("QUORVEL_TEST_SNAPSHOT") == nullptr) {
            gtk_window_close(GTK_WINDOW(self->window));
            return;
        }
        // Only the visible part of the page is captured.
        webkit_web_view_get_snapshot(self->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                     on_snapshot, self);
    }

    static void on_snapshot(GObject* object, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        GError* error = nullptr;
        cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(object), result, &error);
        const char* path = test_hook("QUORVEL_TEST_SNAPSHOT");
        if (surface == nullptr) {
            log::line(std::string("Snapshot error: ") + (error ? error->message : "unknown"));
            g_clear_error(&error);
        } else {
            cairo_surface_write_to_png(surface, path);
            cairo_surface_destroy(surface);
            log::line(std::string("Snapshot saved to: ") + path);
        }
        // The window closes whether or not the snapshot was saved, which ends the test run.
        gtk_window_close(GTK_WINDOW(self->window));
    }
};

MainWindow::MainWindow(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
    impl_->root = options.url;
    while (!impl_->root.empty() && impl_->root.back() == '/') impl_->root.pop_back();

    g_set_prgname("quorvel");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (window == nullptr) throw std::runtime_error("the window could not be created");
    impl_->window = window;
    gtk_window_set_title(GTK_WINDOW(window), kTitle);
    gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
    GdkGeometry minimum{};
    minimum.min_width = kMinWidth;
    minimum.min_height = kMinHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(window), FALSE);
    if (!gtk_window_set_icon_from_file(GTK_WINDOW(window), options.icon.c_str(), nullptr))
        gtk_window_set_icon_name(GTK_WINDOW(window), "quorvel");
    // Destroying the window quits the loop in run(), so closing it makes run() return.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    // Created before any signal is connected, so on_message never sees a null bridge.
    impl_->bridge = std::make_shared<Bridge>(GTK_WINDOW(window), options.port);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The signal detail must equal the handler name registered on the next line.
    g_signal_connect(content, "script-message-with-reply-received::quorvel", G_CALLBACK(Impl::on_message),
                     impl_.get());
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
    // Injected on every page of the top frame; the handler answers the front end's origin only.
    WebKitUserScript* script = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
    // The view now holds the content manager, so our own reference is dropped.
    g_object_unref(content);
    if (view == nullptr) throw std::runtime_error("the web view could not be created");
    impl_->view = WEBKIT_WEB_VIEW(view);
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(impl_->view), FALSE);
    g_signal_connect(view, "decide-policy", G_CALLBACK(Impl::on_decide_policy), impl_.get());
    g_signal_connect(view, "load-changed", G_CALLBACK(Impl::on_load_changed), impl_.get());
    // Downloads are reported by the view's web context, not by the view.
    g_signal_connect(webkit_web_view_get_context(impl_->view), "download-started", G_CALLBACK(Impl::on_download_started),
                     impl_.get());
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(impl_->view, (impl_->root + "/").c_str());
}

MainWindow::~MainWindow() {
    // run() clears the pointer once the window is destroyed, so it is not destroyed twice.
    if (impl_->window != nullptr && GTK_IS_WIDGET(impl_->window)) gtk_widget_destroy(impl_->window);
}

void MainWindow::run() {
    gtk_widget_show_all(impl_->window);
    gtk_main();
    impl_->window = nullptr;  // destroyed when it closed
    // Calls still running get their dialogs cancelled; their answers need the loop a little longer.
    impl_->bridge->dialog.set_closing();
    // Waits at most five seconds for calls still in flight.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (impl_->bridge->running > 0 && std::chrono::steady_clock::now() < deadline) {
        // Runs every pending task without blocking, including dialog tasks that now answer
        // cancelled and answer tasks that lower running.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void MainWindow::close() {
    // Can be called from any thread; the close itself happens on the window thread, and nothing
    // happens once run() has cleared the pointer.
    on_window_thread([impl = impl_.get()] {
        if (impl->window != nullptr) gtk_window_close(GTK_WINDOW(impl->window));
    });
}

namespace {

class GtkToolkit : public WindowToolkit {
public:
    // Returns false when no display can be opened.
    bool open_display() override { return gtk_init_check(nullptr, nullptr) != FALSE; }

    std::unique_ptr<Window> create_window(const WindowOptions& options) override {
        return std::make_unique<MainWindow>(options);
    }

    void show_error_dialog(const std::string& title, const std::string& text) override {
        // Opens the display itself, because main can call this when no window was ever created.
        if (!open_display()) throw std::runtime_error("no display to show it on");
        GtkWidget* dialog =
            gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
        while (gtk_events_pending()) gtk_main_iteration();
    }
};

}  // namespace

}  // namespace quorvel::desktop

// C linkage and default visibility let this be found by its plain name; every call returns the
// same static toolkit, which lives until the program exits.
extern "C" __attribute__((visibility("default"))) quorvel::desktop::WindowToolkit* quorvel_window_toolkit() {
    static quorvel::desktop::GtkToolkit toolkit;
    return &toolkit;
}

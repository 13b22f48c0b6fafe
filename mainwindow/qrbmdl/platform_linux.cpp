#include "mainwindow/qrbmdl/platform.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define VELMORA_HAVE_XCB 1
#endif

namespace velmora {
namespace {

#ifdef VELMORA_HAVE_XCB
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return a;
}

// EWMH: a client asks the window manager to change the state of a mapped window with a
// _NET_WM_STATE message to the root window; setting the property itself would be ignored.
bool sendAboveState(NativeWindow window, bool above) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = static_cast<xcb_window_t>(window);
    ev.type = atom(c, "_NET_WM_STATE");
    ev.data.data32[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD / _NET_WM_STATE_REMOVE
    ev.data.data32[1] = atom(c, "_NET_WM_STATE_ABOVE");
    ev.data.data32[2] = 0;
    ev.data.data32[3] = 1;  // source: a normal application
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
}
#endif

class LinuxCalls final : public PlatformCalls {
public:
    void SetWindowPos(NativeWindow hwnd, long insertAfter, int, int, int, int, unsigned) override {
        const bool above = insertAfter == kHwndTopmost;
#ifdef VELMORA_HAVE_XCB
        if (QGuiApplication::platformName() == QLatin1String("xcb") && sendAboveState(hwnd, above))
            return;
#endif
        QWidget* w = QWidget::find(static_cast<WId>(hwnd));
        // QWindow's flag, unlike QWidget::setWindowFlags, changes the shown window in place
        if (QWindow* handle = w ? w->windowHandle() : nullptr)
            handle->setFlag(Qt::WindowStaysOnTopHint, above);
    }

    void ShellExecuteA(NativeWindow, const char*, const char* file, const char*, const char*, int) override {
        if (file)
            QDesktopServices::openUrl(QUrl(QString::fromUtf8(file), QUrl::StrictMode));
    }
};

}  // namespace

PlatformCalls* LinuxPlatformCalls() {
    static LinuxCalls calls;
    return &calls;
}

}  // namespace velmora

#include "qrbmdl.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "mainwindow/toolkit/twips.h"

namespace velmora::QRBmdl {
namespace {

class QtTwipsWindow final : public TwipsWindow {
public:
    explicit QtTwipsWindow(QWidget* w) : w_(w) {}
    double ScreenWidth() const override { return PixelsToTwips(screen().width()); }
    double ScreenHeight() const override { return PixelsToTwips(screen().height()); }
    double Width() const override { return PixelsToTwips(w_->frameGeometry().width()); }
    double Height() const override { return PixelsToTwips(w_->frameGeometry().height()); }
    // move() places the outer frame of a top-level window
    void SetTop(double twips) override { w_->move(w_->frameGeometry().x(), TwipsToPixels(twips)); }
    void SetLeft(double twips) override { w_->move(TwipsToPixels(twips), w_->frameGeometry().y()); }

private:
    QRect screen() const {
        const QScreen* s = w_->screen() ? w_->screen() : QGuiApplication::primaryScreen();
        return s ? s->geometry() : QRect();
    }
    QWidget* w_;
};

std::function<void()> gProgramEnd;

void endForReal() {
    // quitting leaves every event loop, the nested one of a modal window included
    QApplication::setQuitOnLastWindowClosed(false);
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

}  // namespace

void CenterForm(TwipsWindow& form) {
    form.SetTop((form.ScreenHeight() - form.Height()) / 2);
    form.SetLeft((form.ScreenWidth() - form.Width()) / 2);
}

void CenterForm(QWidget* form) {
    QtTwipsWindow w(form);
    CenterForm(w);
}

PlatformCalls& Platform() {
#ifdef _WIN32
    return *Win32PlatformCalls();
#else
    return *LinuxPlatformCalls();
#endif
}

void EndProgram() {
    if (gProgramEnd)
        gProgramEnd();
    else
        endForReal();
}

void SetProgramEnd(std::function<void()> end) { gProgramEnd = std::move(end); }

}  // namespace velmora::QRBmdl

#pragma once
// Test double of the notification area: records what the icon asked of it
// and lets a test play what the desktop would report.

#include "codelib/trayicon.h"

#include <vector>

namespace codelib {

class FakeTrayBackend : public TrayBackend {
public:
    struct Balloon {
        QString title, text;
        int kind = 0, timeoutMs = 0;
    };

    void setSink(TrayBackendSink* sink) override { sink_ = sink; }
    bool available() const override { return haveTray; }
    bool add(const QImage& icon, const QString& tip) override {
        ++adds;
        if (!haveTray) return false;
        shown = true;
        image = icon;
        this->tip = tip;
        return true;
    }
    bool modify(const QImage& icon, const QString& tip) override {
        if (!haveTray || !shown) return false;
        ++modifies;
        image = icon;
        this->tip = tip;
        return true;
    }
    bool remove() override {
        const bool was = shown;
        shown = false;
        return haveTray && was;
    }
    bool showBalloon(const QString& title, const QString& text, int kind, int timeoutMs) override {
        if (!haveTray || !shown) return false;
        balloons.push_back({title, text, kind, timeoutMs});
        balloonUp = true;
        return true;
    }
    void hideBalloon() override { balloonUp = false; }
    bool cursorPos(vcl::TPoint& pos) const override {
        pos = cursor;
        return true;
    }
    int doubleClickTime() const override { return doubleClickMs; }

    // What the desktop would report.
    void play(TrayMouse what) {
        if (sink_) sink_->trayMouse(what);
    }
    void play(TrayBalloon what) {
        if (sink_) sink_->trayBalloon(what);
    }

    bool haveTray = true;
    bool shown = false;
    bool balloonUp = false;
    int adds = 0, modifies = 0;
    QImage image;
    QString tip;
    std::vector<Balloon> balloons;
    vcl::TPoint cursor{100, 200};
    int doubleClickMs = 40;

private:
    TrayBackendSink* sink_ = nullptr;
};

// Installs a factory of FakeTrayBackend for the life of the scope; `last`
// is the backend of the newest icon.
class FakeTrayScope {
public:
    FakeTrayScope(bool haveTray = true) {
        old_ = SetTrayBackendFactory([this, haveTray] {
            auto b = std::make_unique<FakeTrayBackend>();
            b->haveTray = haveTray;
            last = b.get();
            return b;
        });
    }
    ~FakeTrayScope() { SetTrayBackendFactory(std::move(old_)); }
    FakeTrayScope(const FakeTrayScope&) = delete;
    FakeTrayScope& operator=(const FakeTrayScope&) = delete;
    FakeTrayBackend* last = nullptr;

private:
    TrayBackendFactory old_;
};

} // namespace codelib

/*
 * Finds interface objects by name, measures them and sends touches, all in canvas coordinates. A
 * point from CentreOf can go straight to Tap or Swipe, which pass through Touch to Send; that
 * posts the event and steps the engine, so the engine must be running.
 */
#pragma once

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/view.h"
#include "support/engine_test.h"

// An engine test that looks at the interface and touches it. Points are the canvas's.
class CanvasTest : public EngineTest {
protected:
    static Object& Show(const View& view) { return view.Build(Canvas::Layer(CanvasLayer::Screen)); }
    static Object& Named(std::string_view name) { return *Ref(Canvas::Get().object().Find(name)); }
    static Vec2 CentreOf(std::string_view name) { return Canvas::FromScreen(probe::ScreenRect(Named(name)).centre()); }

    static void ExpectBox(std::string_view name, Vec2 centre, Vec2 size) {
        const Vec2 found_centre = CentreOf(name), found_size = Widget::Of(Named(name)).size();
        // Both errors share one tolerance: a centre off by 0.06 and a size off by 0.06 fail
        // together.
        EXPECT_LT(glm::distance(found_centre, centre) + glm::distance(found_size, size), 0.1f)
            << name << " is at " << found_centre.x << ", " << found_centre.y << " and " << found_size.x << " by "
            << found_size.y;
    }

    // Each event takes a frame.
    void Send(input::Event event) {
        input::Post(std::move(event));
        Step();
    }
    void Touch(input::Event::Kind kind, Vec2 point) { Send({kind, Canvas::ToScreen(point)}); }
    void Tap(Vec2 point) { Swipe(point, point, 0); }
    // The default of 8 moves takes 10 frames with the press and the release, and the last move
    // lands on `to`. Tap passes 0, which skips the loop and its division.
    void Swipe(Vec2 from, Vec2 to, int moves = 8) {
        Touch(input::Event::Kind::Down, from);
        for (int i = 1; i <= moves; ++i) Touch(input::Event::Kind::Move, from + (to - from) * (1.f * i / moves));
        Touch(input::Event::Kind::Up, to);
    }
};

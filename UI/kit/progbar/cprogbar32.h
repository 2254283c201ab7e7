#pragma once
// CProgBar32: a progress bar window made inside another window (in practice the main
// window's status bar, through ShowStatusProgress). Positions are percentages 0..100.
// A position change lets the event loop run when it is due (EventPace: at the first
// change, then once 100 ms of work has gone by), so the program repaints and takes clicks
// while a long run goes on without the run waiting for the display. The bar itself
// paints by its own pace, a timer of PaintIntervalMs, as often as a person follows it: its
// painting costs more than the loop's turn, and a position costs the job no clock read.
//
// The object owns its bar: the bar goes when DestroyProgBar is called or when the
// object is released, so a finished run never leaves a stale bar in the status bar.

#include "kit/progbar/eventpace.h"

#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QtGlobal>
#include <optional>

class QWidget;

class CProgBar32 {
public:
    static constexpr int PaintIntervalMs = 250;

    CProgBar32();
    ~CProgBar32();
    CProgBar32(const CProgBar32&) = delete;
    CProgBar32& operator=(const CProgBar32&) = delete;

    // Colours as red + 256 * green + 65536 * blue.
    void SetBackColor(qint32 NewBackColor);
    void SetBarColor(qint32 NewBarColor);
    // Vertical bars from the next Create on.
    void SetProgVert(bool Vertical);

    // Makes the bar at Left, Top with Width x Height pixels of the parent (values rounded
    // to whole pixels, halves to even). Without a parent window given by handle, the
    // parent object is used: a missing Left or Top is 0, Width the parent's width, Height
    // 20. Returns false, making nothing, when there is no parent at all. A second Create
    // replaces the first bar.
    bool Create(std::optional<double> Left = {}, std::optional<double> Top = {},
                std::optional<double> Width = {}, std::optional<double> Height = {}, bool Smooth = false);

    QWidget* Parent() const { return m_parent; }
    void SetParent(QWidget* Frm) { m_parent = Frm; }

    void DestroyProgBar();
    void ClearProgBar();
    // Moves the bar (held to 0..100) and lets the event loop run when it is due; the bar
    // paints its first new position when the loop next turns, then the latest one given at
    // each tick of its pace (every PaintIntervalMs) while new positions come.
    void SetProgBarPos(qint16 ProgPos);
    // Lets the event loop run when it is due, without moving the bar: for a job's own
    // points between two positions.
    void PaceEvents() { m_events.Step(); }
    // Lets the event loop run, sleeps itime milliseconds, lets it run again. The program's
    // jobs no longer pause: they move the bar and go on.
    void DelayProgBar(qint16 itime);

    QWidget* SethWndParent() const { return m_hwndParent; }
    void SethWndParent(QWidget* vNewValue) { m_hwndParent = vNewValue; }
    // The bar window; nullptr before Create and after DestroyProgBar.
    QProgressBar* ProgBarHwnd() const { return m_bar; }

private:
    void applyColours();
    void paintBar();

    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_hwndParent;
    QPointer<QProgressBar> m_bar;
    EventPace m_events;
    QTimer m_paintPace;           // paints the waiting position every PaintIntervalMs
    bool m_waiting = false;       // a position given since the bar last painted
    bool m_vertical = false;
    std::optional<qint32> m_backColor;
    std::optional<qint32> m_barColor;
};

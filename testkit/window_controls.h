// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ring_setup.h"
#include "ui/file_browser.h"
#include "ui/gauge.h"
#include "ui/panel.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <array>

// The window's controls as a test reaches them: by their object names, as
// a person finds them by sight, never through the window's own members.
class WindowControls {
    // Declared before the controls, because members are initialized in this order and each control
    // below is looked up through it.
    QWidget &m_window;

public:
    // The lookups below run as part of this constructor, so the window must already have its
    // children, with their object names set. The window must also outlive this object, which holds
    // plain pointers into it and owns none of them.
    explicit WindowControls(QWidget &window) : m_window(window) {}

    // Searches the whole tree under the window for a child that is both a W and so named; a
    // control of another type is not found. In a debug build a miss stops the test with the name,
    // while a build without assertions returns null.
    template <typename W>
    W *get(const QString &name) const
    {
        W *found = m_window.findChild<W *>(name);
        Q_ASSERT_X(found, "WindowControls", qPrintable(name));
        return found;
    }

    // The index pack unfolds into one get() for each slot. Indices count from 0 and object names
    // from 1, so index 0 with the stem slotFileField finds slotFileField1.
    template <typename W, std::size_t... I>
    std::array<W *, RingSetup::slotCount> row(const char *stem, std::index_sequence<I...>) const
    {
        return {get<W>(QString::fromLatin1(stem) + QString::number(I + 1))...};
    }

    QComboBox *const driveBox = get<QComboBox>("driveBox");
    QListWidget *const folderList = get<QListWidget>("folderList");
    QListWidget *const fileList = get<QListWidget>("fileList");
    FileBrowser *const fileBrowser = get<FileBrowser>("fileBrowser");
    QPushButton *const playButton = get<QPushButton>("playButton");
    Panel *const statusPanel = get<Panel>("statusPanel");
    QLabel *const runStatusLabel = get<QLabel>("runStatusLabel");
    QLabel *const startAfterLabel = get<QLabel>("startAfterLabel");
    SpinField *const startDelayField = get<SpinField>("startDelayField");
    Panel *const pauseCountdownPanel = get<Panel>("pauseCountdownPanel");
    QLabel *const pauseCountdownLabel = get<QLabel>("pauseCountdownLabel");
    QPushButton *const stopButton = get<QPushButton>("stopButton");
    QPushButton *const startButton = get<QPushButton>("startButton");
    QPushButton *const nextButton = get<QPushButton>("nextButton");
    // The sequence must have slotCount indices: a shorter one would leave null pointers at the end
    // of the array, and a longer one would not compile.
    const std::array<QLineEdit *, RingSetup::slotCount> slotFileFields
        = row<QLineEdit>("slotFileField", std::make_index_sequence<RingSetup::slotCount>());
    const std::array<SpinField *, RingSetup::slotCount> slotPauseFields
        = row<SpinField>("slotPauseField", std::make_index_sequence<RingSetup::slotCount>());
    const std::array<SpinField *, RingSetup::slotCount> slotLevelFields
        = row<SpinField>("slotLevelField", std::make_index_sequence<RingSetup::slotCount>());
    QScrollBar *const valueAdjuster = get<QScrollBar>("valueAdjuster");
    Panel *const gaugePanel = get<Panel>("gaugePanel");
    Gauge *const playGauge = get<Gauge>("playGauge");
    Gauge *const countdownGauge = get<Gauge>("countdownGauge");
    Panel *const optionsPanel = get<Panel>("optionsPanel");
    QLabel *const muteOptionLabel = get<QLabel>("muteOptionLabel");
    QLabel *const delayDisplayLabel = get<QLabel>("delayDisplayLabel");
    QCheckBox *const muteInPausesBox = get<QCheckBox>("muteInPausesBox");
    QCheckBox *const hideDelayBox = get<QCheckBox>("hideDelayBox");
    Panel *const bannerPanel = get<Panel>("bannerPanel");
    QLabel *const banner = get<QLabel>("banner");
    Panel *const aboutPanel = get<Panel>("aboutPanel");
    QLabel *const aboutTitleLabel = get<QLabel>("aboutTitleLabel");
    QLabel *const aboutAuthorsLabel = get<QLabel>("aboutAuthorsLabel");
    QLabel *const aboutRightsLabel = get<QLabel>("aboutRightsLabel");
    Panel *const aboutLinksPanel = get<Panel>("aboutLinksPanel");
    QLabel *const webAddressLabel = get<QLabel>("webAddressLabel");
    QLabel *const mailAddressLabel = get<QLabel>("mailAddressLabel");
};

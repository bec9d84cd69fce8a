/*
 * Exercises the screen's handlers through clicks and list choices. MONITOR and MUTE OUTPUT are
 * checked as two views of the engine's single output switch. The tests also cover the tuner stage
 * and tuner button, how the amp, cabinet and input lists store their values in the engine, the
 * three on/off switches, and the rig stages of the strip. Each test builds its own screen, and
 * several first put it into a state that the click under test must change, such as the tuner
 * powered off or the rig controls hidden.
 */
#include "MainScreenTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

TEST (MainScreenHandlers, MonitorAndMuteOutputAlwaysShowOppositeStates)
{
    // The button to click and the output state the engine must be in afterwards.
    struct Step
    {
        const char* click;
        bool outputEnabled;
    };

    // Output starts enabled, so the expected states run off, on, off, on, off, on. Each click
    // flips the output whichever button it is, and two MUTE OUTPUT clicks in a row turn it off and
    // then on.
    const Step steps[] { { "MONITOR", false }, { "MONITOR", true }, { "MUTE OUTPUT", false },
                         { "MONITOR", true },  { "MUTE OUTPUT", false }, { "MUTE OUTPUT", true } };

    auto screen = makeScreen();
    auto& s = *screen;
    s.showTuner (true); // MUTE OUTPUT sits on the tuner panel

    for (const auto& step : steps)
    {
        // The cast lets one click call reach either button.
        click (juce::String (step.click) == "MONITOR" ? (juce::Button&) s.monitorButton : (juce::Button&) s.muteOutputButton);

        EXPECT_EQ (s.engine.isOutputEnabled(), step.outputEnabled) << step.click;
        EXPECT_EQ (s.monitorButton.getToggleState(), step.outputEnabled) << step.click;
        EXPECT_EQ (s.muteOutputButton.getToggleState(), ! step.outputEnabled) << step.click;
        // The strip's output stage is lit only while output is enabled.
        EXPECT_EQ (s.signalChain.isStageActive ((int) ChainStage::output), step.outputEnabled) << step.click;
    }
}

TEST (MainScreenHandlers, TunerStageShowsTheTunerAndPowersItWhenItWasOff)
{
    for (const auto poweredBefore : { false, true })
    {
        auto screen = makeScreen();
        auto& s = *screen;
        s.setSize (1320, 900);

        // The power button can only be clicked with the tuner panel shown, so the panel is shown,
        // the tuner powered off with a click, and the panel hidden again.
        if (! poweredBefore)
        {
            s.showTuner (true);
            click (s.tunerPowerButton);
            s.showTuner (false);
        }

        ASSERT_EQ (s.tunerDisplay.isTunerEnabled(), poweredBefore);
        ASSERT_EQ (s.signalChain.isStageActive ((int) ChainStage::tuner), poweredBefore);

        int powerClicks = 0;
        // Wraps the power button's handler to count calls while still forwarding each one to
        // onTunerPowerClicked.
        s.tunerPowerButton.onClick = [&s, &powerClicks]
        {
            ++powerClicks;
            s.onTunerPowerClicked();
        };

        clickStage (s, ChainStage::tuner);

        EXPECT_TRUE (s.tunerVisible);
        EXPECT_TRUE (s.tunerDisplay.isVisible());
        EXPECT_TRUE (s.tunerButton.getToggleState());
        EXPECT_EQ (s.tunerButton.getButtonText(), "HIDE TUNER");
        EXPECT_TRUE (s.tunerPowerButton.getToggleState());
        EXPECT_TRUE (s.tunerDisplay.isTunerEnabled());
        EXPECT_TRUE (s.signalChain.isStageActive ((int) ChainStage::tuner));
        EXPECT_EQ (s.signalChain.getSelectedStage(), (int) ChainStage::tuner);
        // The tuner stage runs the power button's handler exactly once when the tuner was off, and
        // never when it was already on.
        EXPECT_EQ (powerClicks, poweredBefore ? 0 : 1);
    }
}

TEST (MainScreenHandlers, TunerButtonShowsAndHidesTheTunerPanel)
{
    auto screen = makeScreen();
    auto& s = *screen;
    const std::vector<juce::Component*> panel { &s.tunerDisplay, &s.tunerPowerButton, &s.muteOutputButton,
                                                &s.deviceLabel,  &s.statusLabel,      &s.performanceLabel };

    for (const auto shown : { true, false })
    {
        click (s.tunerButton);

        // The tuner button alternates: the first click shows the panel and relabels the button
        // HIDE TUNER, the second hides it again.
        EXPECT_EQ (s.tunerVisible, shown);
        EXPECT_EQ (s.tunerButton.getButtonText(), shown ? "HIDE TUNER" : "TUNER");

        // The whole panel, including the device and status labels and MUTE OUTPUT, follows the
        // tuner button, while MONITOR stays visible both ways.
        for (auto* c : panel)
            EXPECT_EQ (c->isVisible(), shown);

        EXPECT_TRUE (s.monitorButton.isVisible());
    }
}

TEST (MainScreenHandlers, ListsStoreTheirValueAndNothingChosenAsZero)
{
    struct ListCase
    {
        // A pointer to the Screen member for the list under test, so one table drives all three
        // lists.
        juce::ComboBox Screen::*box;
        int itemId;
        int expected;
    };

    // Item id 0 means nothing is chosen and stores 0; any other id stores id minus one, e.g. amp
    // id 7 stores 6 and cabinet id 4 stores 3.
    const ListCase cases[] {
        { &Screen::ampBox, 7, 6 },     { &Screen::ampBox, 0, 0 },     { &Screen::cabinetBox, 4, 3 },
        { &Screen::cabinetBox, 0, 0 }, { &Screen::inputBox, 1, 0 },   { &Screen::inputBox, 0, 0 },
        { &Screen::inputBox, 2, 1 },
    };

    auto screen = makeScreen();
    auto& s = *screen;

    for (const auto& c : cases)
    {
        // A value other than the expected one, so that the store shows.
        s.engine.settings.ampModel = 3;
        s.engine.settings.cabModel = 2;
        s.engine.inputChannel = 5;

        choose (s.*c.box, c.itemId);

        // Reads back the setting that belongs to the list under test.
        const auto stored = c.box == &Screen::ampBox       ? s.engine.settings.ampModel.load()
                          : c.box == &Screen::cabinetBox ? s.engine.settings.cabModel.load()
                                                         : s.engine.inputChannel.load();
        EXPECT_EQ (stored, c.expected) << (s.*c.box).getText() << " id " << c.itemId;
    }
}

TEST (MainScreenHandlers, AmplifierChoiceReachesTheFace)
{
    auto screen = makeScreen();
    auto& s = *screen;

    // Id 7 stores amp model 6, which must also reach the amp face while the list shows that
    // model's name.
    choose (s.ampBox, 7);
    EXPECT_EQ (s.engine.settings.ampModel.load(), 6);
    EXPECT_EQ (s.ampHero.getAmpModel(), 6);
    EXPECT_EQ (s.ampBox.getText(), "Blue Current 410  [BASS]");
}

TEST (MainScreenHandlers, SwitchesStoreTheirStates)
{
    auto screen = makeScreen();
    auto& s = *screen;
    auto& settings = s.engine.settings;

    // All three switches start on, so one click each turns them off in the settings; the cabinet
    // switch also drives the CAB stage light.
    click (s.noiseGateToggle);
    click (s.limiterToggle);
    click (s.cabinetToggle);

    EXPECT_FALSE (settings.gateOn.load());
    EXPECT_FALSE (settings.limiterOn.load());
    EXPECT_FALSE (settings.cabOn.load());
    EXPECT_FALSE (s.signalChain.isStageActive ((int) ChainStage::cab));

    click (s.cabinetToggle);
    EXPECT_TRUE (settings.cabOn.load());
    EXPECT_TRUE (s.signalChain.isStageActive ((int) ChainStage::cab));
}

TEST (MainScreenHandlers, RigStagesShowTheRigControls)
{
    auto screen = makeScreen();
    auto& s = *screen;
    s.setSize (1320, 900);

    for (const auto stage : { ChainStage::input, ChainStage::amp, ChainStage::cab, ChainStage::output })
    {
        // Rig controls are hidden first, so that the stage click is what shows them again; the
        // selected stage must follow the click.
        s.rigControlsVisible = false;
        s.updateControlVisibility();

        clickStage (s, stage);

        EXPECT_TRUE (s.rigControlsVisible);
        EXPECT_TRUE (s.inputDial.isVisible());
        EXPECT_EQ (s.signalChain.getSelectedStage(), (int) stage);
    }
}
} // namespace tonegarth

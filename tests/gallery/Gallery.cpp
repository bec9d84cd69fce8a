// Renders every widget in its main states into PNG sheets, one per widget,
// and the whole main screen in three situations, so that a person can look at
// them side by side:
//
//     tonegarth_gallery <output folder>
//
// The sheets use the studio look-and-feel, as the main screen does. The main
// screen runs on a simulated audio device, with configuration folders of its
// own, and is played a few blocks of A4 so that its meters and tuner show
// something.

#include "MainScreenTesting.h"
#include "TemporaryConfigFolders.h"
#include "mainscreen/MainScreenTables.h"
#include "widgets/AmpHero.h"
#include "widgets/Dial.h"
#include "widgets/LevelMeter.h"
#include "widgets/PedalCard.h"
#include "widgets/PedalLibraryPanel.h"
#include "widgets/SignalChain.h"
#include "look/StudioLookAndFeel.h"
#include "widgets/TunerDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace tonegarth
{
namespace
{
/** Paints the component with its children into an image of its size and
    writes that to a PNG file. */
bool writePng (juce::Component& component, const juce::File& file)
{
    const auto image = test::render (component);
    // JUCE's FileOutputStream writes on from the end of an existing file, so without the delete a
    // second run would add a new PNG after the old one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    // False when the file could not be opened or the encoding failed; the caller then records the
    // sheet's name as a failure.
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

/** A dark board that holds widgets in labelled cells. */
class Sheet : public juce::Component
{
public:
    // Children added later have no look-and-feel of their own, so they take the sheet's.
    Sheet (StudioLookAndFeel& lookAndFeel, int width, int height)
    {
        setLookAndFeel (&lookAndFeel);
        setSize (width, height);
    }

    ~Sheet() override
    {
        // The look-and-feel belongs to the caller and outlives the sheet; the sheet drops its
        // pointer before it goes.
        setLookAndFeel (nullptr);
    }

    /** Places a widget with a caption under it; the sheet owns it. */
    template <typename WidgetType>
    WidgetType& add (std::unique_ptr<WidgetType> widget, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        // Taken before the pointer moves into owned; the vector holds the pointer, not the widget,
        // so the reference stays valid.
        auto& ref = *widget;
        ref.setBounds (bounds);
        addAndMakeVisible (ref);
        // Widgets made before they joined the sheet (slider text boxes) took
        // their colours from the default look; hand them ours.
        ref.sendLookAndFeelChange();
        // The widget's bounds are kept with the caption so that paint can place the text under it.
        captions.push_back ({ caption, bounds });
        owned.push_back (std::move (widget));
        // Returned as the widget's own type, so callers can keep working on it after it joins the
        // sheet: setState on buttons and cards, knobBounds on an amp face.
        return ref;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff151512));
        g.setColour (juce::Colour (0xffaaa092));
        g.setFont (juce::Font (11.0f));

        // Each caption gets a strip 16 px high, starting 4 px below its widget and 20 px wider on
        // each side. For example, a meter at x 30, 19 px wide, ending at y 234 gets text from x
        // 10, 59 px wide, at y 238. Text too long for the strip ends in an ellipsis.
        for (const auto& [text, bounds] : captions)
            g.drawText (text, bounds.getX() - 20, bounds.getBottom() + 4, bounds.getWidth() + 40, 16, juce::Justification::centredTop, true);
    }

private:
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
    // Held as plain Component pointers, so one vector owns every kind of widget; they are deleted
    // with the sheet.
    std::vector<std::unique_ptr<juce::Component>> owned;
};

void levelMeters (Sheet& sheet)
{
    // Seven meters 70 px apart from x 30, the last at x 450; the loop leaves x at 520 for the wide
    // meter, which ends at 560 on the 600 px sheet.
    const float levels[] { -100.0f, -60.0f, -45.0f, -30.0f, -12.0f, -3.0f, 0.0f };
    int x = 30;

    for (auto level : levels)
    {
        auto meter = std::make_unique<LevelMeter>();
        meter->setLevel (level);
        // juce::String (level, 0) prints no decimals, giving captions such as "-100 dB".
        sheet.add (std::move (meter), { x, 20, 19, 214 }, juce::String (level, 0) + " dB");
        x += 70;
    }

    auto wide = std::make_unique<LevelMeter>();
    wide->setLevel (-20.0f);
    sheet.add (std::move (wide), { x, 20, 40, 214 }, "-20 dB, 40 px");
}

// The fields belong to main and outlive the sheet, so each dial's bound pointer stays valid for as
// long as the dial exists. Each atomic sits in its own allocation because an atomic cannot be
// moved and the vector reallocates as it grows.
void dials (Sheet& sheet, std::vector<std::unique_ptr<std::atomic<float>>>& fields)
{
    struct Binding
    {
        const char* caption;
        float fieldValue;
        double minimum, maximum, interval;
        const char* suffix;
        // The percent dials hold a fraction in their field (0.35, 0.85) beside a 0 to 100 range
        // and a scale of 0.01; the dB dials hold the value as shown, with a scale of 1.
        float scale;
        juce::Rectangle<int> bounds;
        const char* label;
    };

    // The main screen's sizes at its opening size.
    const Binding bindings[] {
        { "INPUT", 0.0f, -24.0, 24.0, 0.5, " dB", 1.0f, { 20, 20, 176, 73 }, "INPUT, 176 x 73" },
        { "THRESHOLD", -54.0f, -80.0, -20.0, 1.0, " dB", 1.0f, { 20, 130, 176, 73 }, "THRESHOLD, 176 x 73" },
        { "MASTER", -12.0f, -60.0, 3.0, 0.5, " dB", 1.0f, { 230, 20, 145, 228 }, "MASTER, 145 x 228" },
        { "DRIVE", 0.35f, 0.0, 100.0, 1.0, "%", 0.01f, { 410, 20, 142, 50 }, "editor dial, 142 x 50" },
        { "MIX", 0.85f, 0.0, 100.0, 1.0, "%", 0.01f, { 410, 130, 142, 50 }, "editor dial, 142 x 50" },
    };

    for (const auto& b : bindings)
    {
        fields.push_back (std::make_unique<std::atomic<float>> (b.fieldValue));
        auto dial = std::make_unique<Dial>();
        // fields.back() is the atomic pushed just above.
        dial->bind (b.caption, fields.back().get(), b.minimum, b.maximum, b.interval, b.suffix, b.scale);
        sheet.add (std::move (dial), b.bounds, b.label);
    }

    // Five positions, 130 px apart from x 20: the fifth column starts at 540 and ends at 650,
    // inside the 680 px sheet.
    const float values[] { 0.0f, 0.25f, 0.5f, 0.73f, 1.0f };
    int x = 20;

    for (auto value : values)
    {
        fields.push_back (std::make_unique<std::atomic<float>> (value));
        auto dial = std::make_unique<Dial>();
        dial->bind ("GAIN", fields.back().get(), 0.0, 100.0, 1.0, "%", 0.01f);
        sheet.add (std::move (dial), { x, 290, 110, 130 }, "studio " + juce::String (value, 2));
        x += 130;
    }

    // The amp-knob row restarts at the same columns as the studio row above it.
    x = 20;

    for (auto value : values)
    {
        fields.push_back (std::make_unique<std::atomic<float>> (value));
        auto dial = std::make_unique<Dial>();
        dial->bind ("VOLUME", fields.back().get(), 0.0, 100.0, 1.0, "%", 0.01f);
        dial->setAmpFaceStyle();
        // A 62 px knob is moved 24 px into its 110 px column, (110 - 62) / 2, so it is centred
        // under the studio dial above.
        sheet.add (std::move (dial), { x + 24, 460, 62, 62 }, "amp knob " + juce::String (value, 2));
        x += 130;
    }
}

void pedalCards (Sheet& sheet)
{
    struct State
    {
        const char* caption;
        bool led, toggled;
        juce::Button::ButtonState buttonState;
        // False passes an empty image, which shows the card without a photograph.
        bool photograph;
    };

    const State states[] {
        { "normal", false, false, juce::Button::buttonNormal, true },
        { "LED on", true, false, juce::Button::buttonNormal, true },
        { "toggled", false, true, juce::Button::buttonNormal, true },
        { "toggled, LED on", true, true, juce::Button::buttonNormal, true },
        { "highlighted", false, false, juce::Button::buttonOver, true },
        { "pressed", false, false, juce::Button::buttonDown, true },
        { "no photograph", true, false, juce::Button::buttonNormal, false },
    };

    const auto photographs = mainscreen::pedalPhotographs();
    // The photographs are indexed by pedal type, so the enum is cast to an index.
    const auto& photograph = photographs[(size_t) PedalType::drive];
    int x = 20;

    for (const auto& state : states)
    {
        auto card = makePedalCard ("DRIVE", "BOSS SD-1 Super OverDrive", state.photograph ? photograph : juce::Image());
        card->setLedOn (state.led);
        card->setToggleState (state.toggled, juce::dontSendNotification);
        // After joining the sheet: showing a button resets its mouse state.
        sheet.add (std::move (card), { x, 20, 150, 96 }, state.caption).setState (state.buttonState);
        // Seven cards 170 px apart: the last starts at 1040 and ends at 1190, inside the 1210 px
        // sheet.
        x += 170;
    }

    // A long name in a narrow card, and then a card lower than the others, show how the card copes
    // with little room.
    auto narrow = makePedalCard ("BASS DRIVE", "Tonegarth Bottom Drive Bass Blend", photographs[(size_t) PedalType::bassDrive]);
    sheet.add (std::move (narrow), { 20, 160, 90, 86 }, "90 px, long name");
    auto low = makePedalCard ("CHORUS", "BOSS CE-2W Chorus", photographs[(size_t) PedalType::chorus]);
    sheet.add (std::move (low), { 170, 160, 150, 37 }, "37 px high");
}

void pedalLibrary (Sheet& sheet)
{
    auto panel = std::make_unique<PedalLibraryPanel> (mainscreen::pedalNames(), mainscreen::pedalDescriptions(),
                                                      mainscreen::pedalPhotographs());

    // Pedal indices 1, 3 and 7 are marked as on the board, the three the caption names.
    for (auto pedal : { 1, 3, 7 })
        panel->setPedalOnBoard (pedal, true);

    sheet.add (std::move (panel), { 20, 20, 330, 806 }, "330 x 806, DRIVE, CHORUS and REVERB on the board");

    // An array of empty images, one per pedal type, gives the library without photographs.
    auto narrow = std::make_unique<PedalLibraryPanel> (mainscreen::pedalNames(), mainscreen::pedalDescriptions(),
                                                       std::array<juce::Image, numPedalTypes>());
    sheet.add (std::move (narrow), { 380, 20, 292, 400 }, "292 x 400, no photographs");
}

void ampFaces (Sheet& sheet, bool photographs)
{
    const auto kind = photographs ? "embedded photograph" : "no photograph";

    for (int model = 0; model < numAmpModels; ++model)
    {
        // The face's size in the main window at its opening size.
        const juce::Rectangle<int> bounds (20 + (model % 2) * 850, 20 + (model / 2) * 290, 818, 246);
        // With no argument the face uses its embedded photographs; otherwise it gets an empty
        // image for every model.
        auto face = photographs ? std::make_unique<AmpHero>()
                                : std::make_unique<AmpHero> (std::array<juce::Image, numAmpModels>());
        face->setAmpModel (model);
        auto& faceRef = sheet.add (std::move (face), bounds, "model " + juce::String (model) + ", " + juce::String (kind));

        // The six amplifier knobs, placed as the main screen places them.
        for (int knob = 0; knob < 6; ++knob)
        {
            auto dial = std::make_unique<Dial>();
            dial->setAmpFaceStyle();
            dial->getSlider().setRange (0.0, 100.0, 1.0);
            // Values 20, 32, 44 and so on up to 80, so each of the six knobs shows a different
            // position.
            dial->getSlider().setValue (20.0 + 12.0 * knob, juce::dontSendNotification);
            // knobBounds is relative to the face, but the dials are children of the sheet, so the
            // face's position is added. The empty caption still gets a strip but draws nothing.
            auto& dialRef = sheet.add (std::move (dial), faceRef.knobBounds (knob) + bounds.getPosition(), {});
            // Raised above the face without taking keyboard focus.
            dialRef.toFront (false);
        }
    }
}

void tuners (Sheet& sheet)
{
    struct State
    {
        const char* caption;
        bool enabled;
        // An empty reading ({}) for waiting and off; the others give the reading values that the
        // caption describes.
        TunerReading reading;
    };

    const State states[] {
        { "waiting", true, {} },
        { "off", false, {} },
        { "in tune, A4 +1.2", true, { 440.3f, 1.2f, 0.95f, 69, true } },
        { "sharp, E2 +18", true, { 83.3f, 18.0f, 0.9f, 40, true } },
        { "flat, C#4 -35", true, { 270.0f, -35.0f, 0.8f, 61, true } },
        { "beyond the scale, +70", true, { 453.0f, 70.0f, 0.8f, 69, true } },
    };

    int y = 20;

    for (const auto& state : states)
    {
        auto display = std::make_unique<TunerDisplay>();
        display->setReading (state.reading);
        display->setTunerEnabled (state.enabled);
        sheet.add (std::move (display), { 20, y, 936, 54 }, state.caption);
        // Six rows 90 px apart: the last starts at y 470, its display ends at 524 and its caption
        // at 544, inside the 560 px sheet.
        y += 90;
    }
}

void signalChains (Sheet& sheet)
{
    auto standard = std::make_unique<SignalChain>();
    // Left as constructed, to show the default stage states and selection.
    sheet.add (std::move (standard), { 20, 20, 1284, 72 }, "1284 x 72, as constructed (AMP selected)");

    auto active = std::make_unique<SignalChain>();
    active->setStageStates (true, true, true, true, true);
    active->setSelectedStage ((int) ChainStage::stomps);
    sheet.add (std::move (active), { 20, 130, 600, 66 }, "600 x 66, all active, STOMPS selected");

    auto inactive = std::make_unique<SignalChain>();
    inactive->setStageStates (false, false, false, false, false);
    sheet.add (std::move (inactive), { 640, 130, 600, 66 }, "600 x 66, only INPUT and AMP active");

    auto narrowest = std::make_unique<SignalChain>();
    // These two chains are one pixel apart in width, on either side of the point where, as their
    // captions say, the boxes stop being drawn.
    sheet.add (std::move (narrowest), { 120, 240, 184, 66 }, "184 px: boxes overflow");

    auto tooNarrow = std::make_unique<SignalChain>();
    sheet.add (std::move (tooNarrow), { 400, 240, 183, 66 }, "183 px: no boxes");

    auto low = std::make_unique<SignalChain>();
    // At 33 px high, as the caption says, the boxes have no height left.
    sheet.add (std::move (low), { 640, 240, 600, 33 }, "600 x 33: boxes of no height");
}

void standardControls (Sheet& sheet)
{
    struct ButtonCase
    {
        const char* text;
        bool toggled;
        // Only the call-to-action row sets an ID. For that button alone the text colours for both
        // toggle states are set dark.
        const char* componentId;
        juce::Button::ButtonState state;
        const char* caption;
    };

    const ButtonCase buttons[] {
        { "AUDIO SETUP", false, "", juce::Button::buttonNormal, "text button" },
        { "MONITOR", true, "", juce::Button::buttonNormal, "toggled" },
        { "+  PEDALS", false, "pedalLibraryCta", juce::Button::buttonNormal, "call to action" },
        { "TUNER", false, "", juce::Button::buttonOver, "highlighted" },
        { "REMOVE", false, "", juce::Button::buttonDown, "highlighted and pressed" },
    };

    int x = 20;

    for (const auto& b : buttons)
    {
        auto button = std::make_unique<juce::TextButton> (b.text);
        button->setToggleState (b.toggled, juce::dontSendNotification);
        button->setComponentID (b.componentId);

        // Wrapped in juce::String to test the C string for emptiness.
        if (juce::String (b.componentId).isNotEmpty())
        {
            button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff201404));
            button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff201404));
        }

        // setState comes after add, for the same reason as with the pedal cards. Five buttons 150
        // px apart end at 740 on the 800 px sheet.
        sheet.add (std::move (button), { x, 20, 120, 38 }, b.caption).setState (b.state);
        x += 150;
    }

    x = 20;

    for (auto on : { false, true })
    {
        auto toggle = std::make_unique<juce::ToggleButton> ("NOISE GATE");
        toggle->setToggleState (on, juce::dontSendNotification);
        sheet.add (std::move (toggle), { x, 100, 180, 27 }, on ? "switch on" : "switch off");
        // The loop leaves x at 440, so the combo box follows the two switches on the same row and
        // ends at 680.
        x += 210;
    }

    auto box = std::make_unique<juce::ComboBox>();
    box->addItem ("Studio Clean", 1);
    box->setSelectedId (1, juce::dontSendNotification);
    sheet.add (std::move (box), { x, 100, 240, 38 }, "combo box");
}

/** The gallery's device is named as a player's might be: the tuner panel
    shows its name. */
AudioEngine::DeviceTypeFactory galleryDevice()
{
    return test::simulatedDevices ({ "USB Box" });
}

/** Plays a tenth of a second of A4 at -6 dB into the screen's device (75
    blocks of 64 at 48 kHz), then lets its timer take in the result. */
void showA4 (test::Screen& screen)
{
    // If the tone could not be played, the screen is photographed without it.
    if (! test::playA4 (screen, 75))
        return;

    // The timer callback is called directly, three times, rather than waiting for the real timer
    // to fire.
    for (int tick = 0; tick < 3; ++tick)
        screen.timerCallback();
}
} // namespace
} // namespace tonegarth

int main (int argc, char** argv)
{
    using namespace tonegarth;

    juce::ScopedJuceInitialiser_GUI gui;
    // The first argument names the output folder, relative to the working directory; without one
    // it is "gallery".
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "gallery");

    // createDirectory returns a Result, and ! is true only when it failed.
    if (! folder.createDirectory())
    {
        std::cerr << "Cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Declared before every sheet, so it outlives all of them; each sheet drops its pointer to it
    // in its destructor.
    StudioLookAndFeel lookAndFeel;
    // Kept for the whole of main, so the dial sheet's bound fields stay valid until it is gone.
    std::vector<std::unique_ptr<std::atomic<float>>> dialFields;
    // Failures are collected rather than ending the run, so every picture is still attempted; each
    // is reported at the end.
    std::vector<juce::String> failures;

    const auto write = [&] (juce::Component& picture, const char* name)
    {
        const auto file = folder.getChildFile (name);

        if (writePng (picture, file))
            std::cout << file.getFullPathName() << "\n";
        else
            failures.push_back (name);
    };

    {
        // Each sheet lives in its own block, so it and its widgets are gone before the next one is
        // built.
        Sheet sheet (lookAndFeel, 600, 270);
        levelMeters (sheet);
        write (sheet, "level_meter.png");
    }
    {
        Sheet sheet (lookAndFeel, 680, 560);
        dials (sheet, dialFields);
        write (sheet, "dial.png");
    }
    {
        Sheet sheet (lookAndFeel, 1210, 280);
        pedalCards (sheet);
        write (sheet, "pedal_card.png");
    }
    {
        Sheet sheet (lookAndFeel, 700, 860);
        pedalLibrary (sheet);
        write (sheet, "pedal_library.png");
    }
    {
        Sheet sheet (lookAndFeel, 1710, 1200);
        ampFaces (sheet, true);
        write (sheet, "amp_face.png");
    }
    {
        Sheet sheet (lookAndFeel, 1710, 1200);
        ampFaces (sheet, false);
        write (sheet, "amp_face_fallback.png");
    }
    {
        Sheet sheet (lookAndFeel, 980, 560);
        tuners (sheet);
        write (sheet, "tuner_display.png");
    }
    {
        Sheet sheet (lookAndFeel, 1330, 340);
        signalChains (sheet);
        write (sheet, "signal_chain.png");
    }
    {
        Sheet sheet (lookAndFeel, 800, 170);
        standardControls (sheet);
        write (sheet, "look_and_feel.png");
    }

    {
        // The layout's worked example: tuner shown, three pedals on the board,
        // the library open.
        const TemporaryConfigFolders folders;
        auto screen = test::workedExampleScreen (galleryDevice());
        showA4 (*screen);
        write (*screen, "main_screen.png");

        // A chorus card dragged over the board's drop zone (the framework
        // draws its own picture of the card under the pointer besides).
        screen->itemDragMove ({ juce::var ("pedal:3"), screen->pedalLibrary.get(), screen->dropZoneArea.getCentre() });
        write (*screen, "main_screen_drop_zone.png");
    }
    {
        // The smallest window: compact, tuner hidden, an empty board.
        const TemporaryConfigFolders folders;
        // Built directly rather than from the worked example, so it starts with an empty board;
        // 1100 x 760 is the size the comment above calls the smallest window.
        auto screen = std::make_unique<test::Screen> (galleryDevice());
        screen->setSize (1100, 760);
        showA4 (*screen);
        write (*screen, "main_screen_compact.png");
    }

    for (const auto& name : failures)
        std::cerr << "Could not write " << name << "\n";

    // Non-zero when any picture failed, after each failure has been named on stderr.
    return failures.empty() ? 0 : 1;
}

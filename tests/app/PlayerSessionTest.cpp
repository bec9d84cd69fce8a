// The whole program as a player uses it: the real executable on the test
// display under a window manager, playing through the test JACK server, with
// the pointer and the keyboard driven through the server's test extension.
// Every step is checked where the player would see it, in the window's pixels.

#include "JackProbe.h"
#include "mainscreen/ScreenLayout.h"
#include "widgets/PedalLibraryPanel.h"
#include "widgets/TunerDisplay.h"

#include "ProgramWindowFixture.h"
#include "TemporaryConfigFolders.h"

#include <X11/keysym.h>

#include <functional>
#include <set>

using namespace tonegarth;
using namespace tonegarth::test;

namespace
{
/** Runs a window manager (openbox) on the test display for as long as it
    lives, and takes away the root window properties it left behind, so that
    later tests find the display as it was. */
class WindowManager
{
public:
    explicit WindowManager (::Display* d) : display (d), before (rootProperties (d)) {}

    ~WindowManager()
    {
        program.stop();

        for (auto property : rootProperties (display))
            if (before.count (property) == 0)
                XDeleteProperty (display, DefaultRootWindow (display), property);

        XSync (display, False);
    }

    /** True once the manager has announced itself on the root window. */
    bool waitUntilRunning (std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;

        while (Clock::now() < end)
        {
            if (auto check = windowProperty (DefaultRootWindow (display), "_NET_SUPPORTING_WM_CHECK"))
            {
                XWindowAttributes attributes {};

                if (XGetWindowAttributes (display, *check, &attributes) != 0)
                    return true;
            }

            std::this_thread::sleep_for (20ms);
        }

        return false;
    }

    bool started() const { return program.started(); }

    /** The frame that the manager put around a window. */
    Window frameOf (Window client) const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, client, &root, &parent, &children, &count) != 0 && children != nullptr)
            XFree (children);

        return parent;
    }

private:
    static std::set<Atom> rootProperties (::Display* d)
    {
        int count = 0;
        std::set<Atom> properties;

        if (Atom* atoms = XListProperties (d, DefaultRootWindow (d), &count))
        {
            properties.insert (atoms, atoms + count);
            XFree (atoms);
        }

        return properties;
    }

    std::optional<Window> windowProperty (Window w, const char* name) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<Window> result;

        if (XGetWindowProperty (display, w, XInternAtom (display, name, False), 0, 1, False, XA_WINDOW, &type,
                                &format, &count, &after, &data) == Success
            && data != nullptr && count == 1)
            result = (Window) *reinterpret_cast<unsigned long*> (data);

        if (data != nullptr)
            XFree (data);

        return result;
    }

    ::Display* display;
    std::set<Atom> before;
    Program program { "openbox" };
};

/** The window's pixels in an area, as the server has them. */
juce::Image capture (::Display* d, Window w, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);

    if (auto* shot = XGetImage (d, w, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (shot, x, y);
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8) p));
            }

        XDestroyImage (shot);
    }

    return image;
}

juce::Colour pixelAt (::Display* d, Window w, juce::Point<int> p)
{
    return capture (d, w, { p.x, p.y, 1, 1 }).getPixelAt (0, 0);
}

/** How many pixels of two images of one size differ clearly. */
int changedPixels (const juce::Image& a, const juce::Image& b)
{
    int changed = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            changed += std::abs ((int) p.getRed() - (int) q.getRed()) + std::abs ((int) p.getGreen() - (int) q.getGreen())
                           + std::abs ((int) p.getBlue() - (int) q.getBlue()) > 60 ? 1 : 0;
        }

    return changed;
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

/** Polls `condition` until it holds or `limit` has passed. The pointer is
    left where it is: a resting hand sends no events. */
bool eventually (const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
    const auto end = Clock::now() + limit;

    while (! condition())
    {
        if (Clock::now() >= end)
            return false;

        std::this_thread::sleep_for (20ms);
    }

    return true;
}

void button (::Display* d, unsigned int number, bool down)
{
    XTestFakeButtonEvent (d, number, down ? True : False, CurrentTime);
    XFlush (d);
}

void key (::Display* d, KeySym symbol)
{
    const auto code = XKeysymToKeycode (d, symbol);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    XFlush (d);
}

/** Mapped windows directly under the root that the window manager leaves
    alone: the program's pop-up menus. */
int popupCount (::Display* d)
{
    int count = 0;

    for (auto w : childrenOf (d, DefaultRootWindow (d)))
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (d, w, &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.override_redirect)
            ++count;
    }

    return count;
}

/** The screen's layout at the window's size with this much shown. */
ScreenLayout layoutOf (bool tunerVisible, const std::vector<int>& board)
{
    ScreenLayout::Input input;
    input.width = 1320;
    input.height = 900;
    input.tunerVisible = tunerVisible;
    input.boardOrder = &board;
    input.editorDialVisible.fill (! board.empty());
    input.libraryExists = true;
    return ScreenLayout::compute (input);
}

/** The centre of a library card on the screen. */
juce::Point<int> libraryCardCentre (juce::Rectangle<int> panel, int pedal)
{
    return panel.getPosition() + PedalLibraryPanel::cardBounds (panel.getWidth(), panel.getHeight(), pedal).getCentre();
}

/** A board card's status light, lit green for a pedal that is on. */
juce::Point<int> ledOf (juce::Rectangle<int> card)
{
    return { card.getRight() - 13, card.getY() + 13 };
}

/** Pixels of an image that show the in-tune green of the tuner's note. */
std::vector<bool> greenMask (const juce::Image& image)
{
    std::vector<bool> mask;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            mask.push_back (p.getGreen() > 140 && p.getGreen() > p.getRed() + 60);
        }

    return mask;
}

/** How well two masks agree: shared pixels over pixels in either. */
double overlap (const std::vector<bool>& a, const std::vector<bool>& b)
{
    int both = 0, either = 0;

    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        both += a[i] && b[i] ? 1 : 0;
        either += a[i] || b[i] ? 1 : 0;
    }

    return either == 0 ? 0.0 : (double) both / either;
}
} // namespace

TEST_F (ProgramWindowTest, PlaysASessionAsAPlayerDoes)
{
    const juce::ScopedJuceInitialiser_GUI gui;

    JackProbe probe;
    ASSERT_TRUE (probe.isOpen()) << "No JACK server: run the tests through scripts/test-env.sh";

    // The player chose the JACK server's own ports in an earlier session.
    const TemporaryConfigFolders folders;
    const auto settings = folders.getUserSettingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
        "  <VALUE name=\"audioDeviceState\" val=\"&lt;DEVICESETUP deviceType=&quot;JACK&quot; "
        "audioOutputDeviceName=&quot;system&quot; audioInputDeviceName=&quot;system&quot;/&gt;\"/>\n"
        "</PROPERTIES>\n"));

    WindowManager windowManager (x.display);
    ASSERT_TRUE (windowManager.started());
    ASSERT_TRUE (windowManager.waitUntilRunning (10s)) << "openbox did not start";

    Program program (TONEGARTH_APP_PATH);
    ASSERT_TRUE (program.started());

    const auto found = waitForWindow (x.display, 30s);
    ASSERT_TRUE (found.has_value()) << "no window titled Tonegarth appeared";
    const auto window = *found;
    const auto frame = windowManager.frameOf (window);
    ASSERT_NE (frame, DefaultRootWindow (x.display)) << "the window manager gave the window no frame";

    XWindowAttributes attributes {};
    ASSERT_NE (XGetWindowAttributes (x.display, window, &attributes), 0);
    ASSERT_EQ (attributes.width, 1320);
    ASSERT_EQ (attributes.height, 900);

    // The program plays through the server: the test's sine goes to both of
    // its inputs, silent for now.
    std::vector<std::string> inputs;
    ASSERT_TRUE (eventually ([&] { return (inputs = probe.findPorts ("^JUCEJack[^:]*:in_", JackPortIsInput)).size() == 2; }, 10s))
        << "the program opened no JACK ports";

    for (const auto& port : inputs)
        ASSERT_TRUE (probe.sendSineTo (port)) << port;

    const auto click = [&] (juce::Point<int> p) { clickAt (x.display, window, p.x, p.y); };
    const auto shot = [&] (juce::Rectangle<int> area) { return capture (x.display, window, area); };
    const auto pixel = [&] (juce::Point<int> p) { return pixelAt (x.display, window, p); };
    const auto green = juce::Colour (0xff50d890), amber = juce::Colour (0xffffcd70);

    // PEDALS opens the library over the right of the screen.
    const auto empty = layoutOf (false, {});
    ASSERT_TRUE (empty.pedalLibrary.has_value());
    const auto library = *empty.pedalLibrary;
    const auto closedLibrary = shot (library);
    click (empty.pedalsButton.getCentre());
    int changed = 0;
    ASSERT_TRUE (eventually ([&] { return (changed = changedPixels (shot (library), closedLibrary)) > library.getWidth() * library.getHeight() / 8; }))
        << "PEDALS opened no library (" << changed << " pixels changed)";

    // A click on a library card puts that pedal on the board, switched on.
    const auto withComp = layoutOf (false, { comp });
    click (libraryCardCentre (library, comp));
    ASSERT_TRUE (eventually ([&] { return near (pixel (ledOf (*withComp.boardCards[comp])), green, 12); }))
        << "the COMP card did not appear lit on the board";

    // Another card dragged onto the board joins it.
    const auto withDelay = layoutOf (false, { comp, delay });
    const auto from = libraryCardCentre (library, delay);
    const auto to = withComp.dropZoneArea.getCentre().withX (300);
    movePointer (x.display, window, from.x, from.y);
    button (x.display, 1, true);

    for (int step = 1; step <= 16; ++step)
    {
        const auto p = from + (to - from) * step / 16;
        movePointer (x.display, window, p.x, p.y);
        std::this_thread::sleep_for (15ms);
    }

    button (x.display, 1, false);
    ASSERT_TRUE (eventually ([&] { return near (pixel (ledOf (*withDelay.boardCards[delay])), green, 12)
                                          && near (pixel (ledOf (*withDelay.boardCards[comp])), green, 12); }))
        << "the dragged DELAY card did not join the board";

    // The card added last is selected; a click selects the other one. One
    // paint reaches the window as one copy per rectangle of its region, so
    // the outline may show a moment after the light: waited for as well.
    const auto outlineOf = [] (juce::Rectangle<int> card) { return card.getPosition() + juce::Point<int> (2, card.getHeight() / 2); };
    const auto compCard = *withDelay.boardCards[comp], delayCard = *withDelay.boardCards[delay];
    ASSERT_TRUE (eventually ([&] { return near (pixel (outlineOf (delayCard)), amber, 12); }))
        << "the dragged DELAY card was not selected";
    click (compCard.getCentre());
    ASSERT_TRUE (eventually ([&] { return near (pixel (outlineOf (compCard)), amber, 12)
                                          && ! near (pixel (outlineOf (delayCard)), amber, 40); }))
        << "a click on the COMP card did not select it";

    // The mouse wheel turns the editor's first dial (the compressor's
    // threshold, from the middle of its range) down, notch by notch.
    const auto dial = *withDelay.editorDials[0];
    const auto dialBefore = shot (dial);
    movePointer (x.display, window, dial.getCentreX(), dial.getCentreY());

    for (int notch = 0; notch < 3; ++notch)
    {
        button (x.display, 5, true);
        button (x.display, 5, false);
        std::this_thread::sleep_for (40ms);
    }

    ASSERT_TRUE (eventually ([&] { return changedPixels (shot (dial), dialBefore) > 40; }))
        << "the wheel did not turn the dial";

    // TUNER opens the tuner panel: the input meter is dark while the sine
    // is silent.
    const auto tuned = layoutOf (true, { comp, delay });
    const auto meterPoint = juce::Point<int> (tuned.inputMeter.getCentreX(),
                                              tuned.inputMeter.getY() + tuned.inputMeter.getHeight() * 42 / 100);
    const auto brightness = [] (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
    click (tuned.tunerButton.getCentre());
    ASSERT_TRUE (eventually ([&] { return near (pixel (tuned.tunerDisplay.getPosition().translated (1, tuned.tunerDisplay.getHeight() / 2)),
                                                juce::Colour (0xff6b5a3e), 12); }))
        << "TUNER opened no tuner";
    EXPECT_LT (brightness (pixel (meterPoint)), 60) << "the input meter shows a level before anything plays";

    // A4 played into the program: the meter shows the level and the tuner
    // names the note in its in-tune green, as a tuner display of the same
    // size draws A4.
    TunerDisplay reference;
    reference.setSize (tuned.tunerDisplay.getWidth(), tuned.tunerDisplay.getHeight());
    reference.setReading ({ 440.0f, 0.0f, 1.0f, 69, true });
    const juce::Rectangle<int> noteArea (8, 15, 66, tuned.tunerDisplay.getHeight() - 8 - 11);
    juce::Image drawn (juce::Image::RGB, reference.getWidth(), reference.getHeight(), true);
    {
        juce::Graphics g (drawn);
        reference.paintEntireComponent (g, false);
    }
    const auto expectedNote = greenMask (drawn.getClippedImage (noteArea));
    ASSERT_GT (std::count (expectedNote.begin(), expectedNote.end(), true), 20);

    probe.play (440.0, 0.5f);
    double agreement = 0.0;
    EXPECT_TRUE (eventually ([&] { return brightness (pixel (meterPoint)) > 150; }, 10s))
        << "the input meter shows no level";
    EXPECT_TRUE (eventually ([&]
                             {
                                 agreement = overlap (greenMask (shot (noteArea + tuned.tunerDisplay.getPosition())), expectedNote);
                                 return agreement > 0.8;
                             },
                             10s))
        << "the tuner does not show A4 in tune (agreement " << agreement << ")";

    // The keyboard picks the next preset from the open preset list (which
    // sets up the board anew, so it comes after the board's steps).
    const auto presetBefore = shot (empty.presetBox);
    const auto popupsBefore = popupCount (x.display);
    click (empty.presetBox.getCentre());
    ASSERT_TRUE (eventually ([&] { return popupCount (x.display) > popupsBefore; })) << "the preset list did not open";
    key (x.display, XK_Down);
    key (x.display, XK_Return);
    ASSERT_TRUE (eventually ([&] { return popupCount (x.display) == popupsBefore
                                          && changedPixels (shot (empty.presetBox), presetBefore) > 40; }))
        << "the keys chose no other preset";

    // AUDIO SETUP opens its dialog; the main window's close button, with the
    // dialog still open, ends the program.
    click (tuned.audioSetupButton.getCentre());
    ASSERT_TRUE (waitForWindow (x.display, 10s, "Tonegarth Audio Setup").has_value()) << "AUDIO SETUP opened no dialog";

    Window child = 0;
    int clientX = 0, clientY = 0;
    ASSERT_TRUE (XTranslateCoordinates (x.display, window, frame, 0, 0, &clientX, &clientY, &child));
    XWindowAttributes frameAttributes {};
    ASSERT_NE (XGetWindowAttributes (x.display, frame, &frameAttributes), 0);

    // openbox draws the close button last in the title bar, a square as
    // high as the bar.
    const auto titleHeight = clientY;
    clickAt (x.display, frame, frameAttributes.width - clientX - titleHeight / 2 - 1, titleHeight / 2);

    ASSERT_TRUE (exitsWith (program, 10s, 0)) << "after its close button was clicked";
}

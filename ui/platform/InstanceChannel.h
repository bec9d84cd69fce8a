#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tonegarth
{
/** A private local socket through which a later start of the program hands
    its message to the running instance.

    The socket lives in a folder that only the user can enter (the user's
    runtime folder, or a private folder in /tmp), and a connection from any
    other user is refused. Messages are strict UTF-8 text of bounded length;
    the receiver only passes them on.

    A thread of the channel's own reads the connections, so a peer that is
    slow or silent never holds the message thread: each connection has
    connectionTimeoutMs from its acceptance to deliver its message and close,
    at most maxConnections are read at once (later ones wait in the socket's
    queue), and at most maxPendingMessages wait for the message thread.
    listen() and close() belong to the message thread. */
class InstanceChannel
{
public:
    static constexpr int maxMessageBytes = 4096;
    static constexpr int maxConnections = 8;
    static constexpr int connectionTimeoutMs = 250;
    static constexpr int maxPendingMessages = 4;

    InstanceChannel() = default;
    ~InstanceChannel();

    InstanceChannel (const InstanceChannel&) = delete;
    InstanceChannel& operator= (const InstanceChannel&) = delete;

    /** Starts accepting messages in `folder`; each one is given to
        `onMessage` on the message thread. False if the folder is not private
        to this user or the socket cannot be opened. */
    bool listen (const juce::File& folder, std::function<void (const juce::String&)> onMessage);

    /** Listens in defaultFolder(). */
    bool listen (std::function<void (const juce::String&)> onMessage);

    /** Stops listening and removes the socket; a message received but not
        yet handed over is dropped. */
    void close();

    bool isListening() const noexcept { return listenFd >= 0; }

    /** Sends one message to whoever listens in `folder`, waiting up to
        `patienceMs` for a listener that is still starting up; false if nobody
        listens or the folder is not private to this user. A message longer
        than maxMessageBytes is cut at a character boundary. */
    static bool send (const juce::File& folder, const juce::String& message, int patienceMs = 0);
    static bool send (const juce::String& message, int patienceMs = 0);

    /** $XDG_RUNTIME_DIR/Tonegarth, or /tmp/tonegarth-<uid> without a
        runtime folder. Created on demand with owner-only permissions. */
    static juce::File defaultFolder();

private:
    struct Delivery;

    static void readConnections (int listening, int stopEvent, std::shared_ptr<Delivery> target);
    static void deliver (const std::shared_ptr<Delivery>& target, std::string message);

    int listenFd = -1;
    int stopFd = -1;
    juce::File socketFile;
    std::shared_ptr<Delivery> delivery;
    std::thread reader;
};
} // namespace tonegarth

/*
 * Tests the Unix socket through which a later program instance hands its arguments to the one
 * already running. The first channel to claim a path becomes Primary and listens; a later claim on
 * it sends its arguments and becomes Secondary. The primary reads its socket only when the frame
 * loop runs, so each test runs a frame before looking at what the receiver recorded. Further tests
 * cover who owns the socket file, malformed messages and the wiring through DesktopServices.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/Application.h"
#include "platform/device/DesktopServices.h"
#include "platform/device/InstanceChannel.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

using Arguments = std::vector<std::string>;
constexpr const char* LINK = "easelry://type=shareMap&id=12";

// Connects to a socket and sends raw bytes, like a broken or hostile peer.
void sendRaw(const std::filesystem::path& path, const std::string& bytes) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE would
    // end the whole test program.
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

class InstanceChannelTest : public DeviceTest {
protected:
    // Creates the parent folder on each call, so a test can bind or write at the returned path at
    // once. Creating a folder that exists is no error.
    std::filesystem::path socketPath() {
        std::filesystem::create_directories(root() / "run");
        return root() / "run" / InstanceChannel::SOCKET_NAME;
    }
    // The returned receiver writes into the fixture's received list, so it must not be called
    // after the fixture is gone.
    InstanceChannel::Receiver recorder() {
        return [this](Arguments arguments) { received.push_back(std::move(arguments)); };
    }
    std::vector<Arguments> received;
};

}  // namespace

TEST_F(InstanceChannelTest, ASecondInstanceHandsItsLinkToTheFirst) {
    InstanceChannel first(socketPath());
    ASSERT_EQ(first.claim({}), InstanceChannel::Role::Primary);
    first.setReceiver(recorder());

    InstanceChannel second(socketPath());
    EXPECT_EQ(second.claim(Application::linkArguments(LINK)), InstanceChannel::Role::Secondary);
    // The second claim returns before the first instance has handled the message, so a secondary
    // does not wait for delivery.
    EXPECT_TRUE(received.empty());
    loop().frame();  // the first reads its socket in the pump

    EXPECT_EQ(received, (std::vector<Arguments>{{LINK, "view"}}));
    EXPECT_EQ(second.claim({}), InstanceChannel::Role::Secondary) << "decided once";
}

TEST_F(InstanceChannelTest, TheSocketIsPrivateAndRemovedWithItsOwner) {
    // With an empty umask no permission bits are masked out, so the 0600 checked below must come
    // from the channel itself. The umask belongs to the whole process and is therefore restored
    // right after the claim.
    const mode_t previous = ::umask(0);
    auto first = std::make_unique<InstanceChannel>(socketPath());
    first->claim({});
    ::umask(previous);

    struct stat info {};
    // lstat looks at the path itself, so a symbolic link to a socket would not pass as one.
    ASSERT_EQ(::lstat(socketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
}

TEST_F(InstanceChannelTest, ASocketLeftByACrashIsTakenOver) {
    {
        // Binding creates the file and closing the descriptor does not delete it. As listen is
        // never called, a connection is refused, which is how a dead owner differs from a running
        // one.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath().c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);  // the socket file stays, nobody listens
    }
    InstanceChannel channel(socketPath());
    EXPECT_EQ(channel.claim({}), InstanceChannel::Role::Primary);
}

TEST_F(InstanceChannelTest, SomethingElseAtThePathIsLeftAlone) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // claim looks at the path.
    std::ofstream(socketPath()) << "not a socket";
    InstanceChannel channel(socketPath());
    EXPECT_EQ(channel.claim({}), InstanceChannel::Role::Unavailable);
    std::ifstream kept(socketPath());
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "not a socket");
}

TEST_F(InstanceChannelTest, APathTooLongForASocketIsUnavailable) {
    // A Unix socket address holds a path of 108 bytes on Linux, and the file name alone has 120.
    InstanceChannel channel(root() / std::string(120, 'x'));
    EXPECT_EQ(channel.claim({}), InstanceChannel::Role::Unavailable);
}

struct MessageCase {
    const char* name;
    // A std::string with an explicit length, because the messages contain zero bytes that would
    // end a C string.
    std::string bytes;
};

// Takes the parameter through WithParamInterface, since TestWithParam would bring in
// ::testing::Test a second time beside the fixture's own.
class InstanceChannelMessageTest : public InstanceChannelTest,
                                   public ::testing::WithParamInterface<MessageCase> {};

TEST_P(InstanceChannelMessageTest, ABadMessageIsDroppedAndTheNextOneStillArrives) {
    InstanceChannel first(socketPath());
    first.claim({});
    first.setReceiver(recorder());

    // The bad message and the good one go to the same primary, so the test also shows that a
    // failed connection does not stop it from accepting the next.
    sendRaw(socketPath(), GetParam().bytes);
    loop().frame();
    EXPECT_TRUE(received.empty()) << GetParam().name;

    InstanceChannel second(socketPath());
    second.claim({"good"});
    loop().frame();
    EXPECT_EQ(received, (std::vector<Arguments>{{"good"}})) << GetParam().name;
}

// A message is a four-byte length, highest byte first, followed by a JSON list of strings. "hello"
// has the right length 5 but is not JSON; "{}" and "[1]" are JSON of the wrong shape. "cut short"
// keeps the length and three bytes of the body. The last row announces 2,147,483,647 bytes and
// sends two.
INSTANTIATE_TEST_SUITE_P(
    Messages, InstanceChannelMessageTest,
    ::testing::Values(MessageCase{"nothing", ""},
                      MessageCase{"half a length", std::string("\0\0", 2)},
                      MessageCase{"cut short", InstanceChannel::encode({"link"}).substr(0, 7)},
                      MessageCase{"not JSON", std::string("\0\0\0\x05", 4) + "hello"},
                      MessageCase{"not a list", std::string("\0\0\0\x02", 4) + "{}"},
                      MessageCase{"not texts", std::string("\0\0\0\x03", 4) + "[1]"},
                      MessageCase{"too long", std::string("\x7F\xFF\xFF\xFF", 4) + "[]"}),
    testsupport::CaseName{});

TEST_F(InstanceChannelTest, DesktopServicesRouteALaterInstanceToTheApplication) {
    const DeviceSettings settings = DeviceSettings::fromCommandLine({"--open", LINK});
    // Being primary, this install keeps a channel open at the path until uninstall, which removes
    // the socket file.
    ASSERT_EQ(DesktopServices::install(settings, {}, socketPath()), InstanceChannel::Role::Primary);
    auto application = Services::application();
    application->addEventListener(Application::INVOKE, [this](Event& event) {
        received.push_back(static_cast<InvokeEvent&>(event).arguments());
    });

    InstanceChannel later(socketPath());
    EXPECT_EQ(later.claim(Application::linkArguments("easelry://type=shareMap&id=7")),
              InstanceChannel::Role::Secondary);
    loop().frame();  // the channel hands the link on
    loop().frame();  // the application delivers it

    // The link from the command line arrives first although the listener was added after install,
    // and the later instance's link follows it.
    EXPECT_EQ(received,
              (std::vector<Arguments>{{LINK, "view"}, {"easelry://type=shareMap&id=7", "view"}}));
    DesktopServices::uninstall();
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
}

TEST_F(InstanceChannelTest, ALaterDesktopInstallHandsItsLinkOverAndInstallsNothing) {
    InstanceChannel running(socketPath());
    ASSERT_EQ(running.claim({}), InstanceChannel::Role::Primary);
    running.setReceiver(recorder());
    // Remembered to show that a secondary install leaves the existing services in place: the same
    // opener must be registered afterwards.
    auto headlessOpener = Services::urlOpener();

    const auto settings = DeviceSettings::fromCommandLine({"--open", LINK});
    EXPECT_EQ(DesktopServices::install(settings, {}, socketPath()),
              InstanceChannel::Role::Secondary);
    EXPECT_EQ(Services::urlOpener(), headlessOpener);
    loop().frame();
    EXPECT_EQ(received, (std::vector<Arguments>{{LINK, "view"}}));
    DesktopServices::uninstall();
    EXPECT_TRUE(std::filesystem::exists(socketPath())) << "the running instance keeps its socket";
}

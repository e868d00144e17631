// The notch app's side of the bridge, as the link's tests meet it over a real socket: listens on
// the path given, makes its folder 0700 and the socket 0600 (or leaves the folder open to others
// with --open-folder), and answers in the way the mode names:
//   paired       greets as paired; every code or link it takes is answered by "copied"
//   pending      greets without a state
//   wrong-app    greets as another app
//   silent       never answers the greeting
//   stop-reading greets as paired, then stops reading: the app's next write finds no reader
//   bad-frame    greets as paired; a code it takes is answered by a header announcing 4 GB
//   off-after-2  greets as paired; after two codes it reports codes turned off
// It prints "listening" once the socket takes connections and runs until killed.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "Codes/BridgeFrame.h"
#include "Codes/BridgeFrameReader.h"
#include "Codes/BridgeMessage.h"

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool sendMessage(int fd, const corvane::BridgeMessage& message) {
    const auto frame = corvane::BridgeFrame::encode(message);
    return frame && writeAll(fd, *frame);
}

corvane::BridgeMessage greeting(std::string app, std::optional<corvane::BridgeState> state) {
    return {corvane::BridgeHello{.app = std::move(app), .appVersion = "1.0", .features = {"code", "link"}, .state = state}};
}

void serve(int client, const std::string& mode) {
    corvane::BridgeFrameReader reader;
    bool greeted = false;
    int codes = 0;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(client, buffer, sizeof buffer);
        if (got <= 0) return;
        reader.append(std::string_view(buffer, static_cast<std::size_t>(got)));
        for (;;) {
            auto next = reader.next();
            if (!next || !*next) break;
            const corvane::BridgeMessage& message = **next;
            if (!greeted) {
                greeted = true;
                if (mode == "silent") continue;
                // Reading stops before the greeting goes, so the app's next write finds no reader.
                if (mode == "stop-reading") ::shutdown(client, SHUT_RD);
                if (mode == "wrong-app") {
                    sendMessage(client, greeting("other", corvane::BridgeState::paired));
                } else if (mode == "pending") {
                    sendMessage(client, greeting("pellory", std::nullopt));
                } else {
                    sendMessage(client, greeting("pellory", corvane::BridgeState::paired));
                }
                if (mode == "stop-reading")
                    for (;;) ::pause();
                continue;
            }
            const auto* code = std::get_if<corvane::BridgeCode>(&message.value);
            const auto* link = std::get_if<corvane::BridgeLink>(&message.value);
            if (code == nullptr && link == nullptr) continue;
            const std::string id = code ? code->id : link->id;
            ++codes;
            if (mode == "paired") {
                sendMessage(client, {corvane::BridgeMessage::Event{id, corvane::BridgeEvent::copied}});
            } else if (mode == "bad-frame") {
                writeAll(client, std::string_view("\xff\xff\xff\xff{}", 6));
            } else if (mode == "off-after-2" && codes == 2) {
                sendMessage(client, {corvane::BridgeMessage::Status{corvane::BridgeState::off}});
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <socket> <mode> [--open-folder]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path path = argv[1];
    const std::string mode = argv[2];
    const bool openFolder = argc > 3 && std::string_view(argv[3]) == "--open-folder";
    std::filesystem::create_directories(path.parent_path());
    ::chmod(path.parent_path().c_str(), openFolder ? 0755 : 0700);
    ::unlink(path.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const mode_t old = ::umask(0177);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 1;
    ::umask(old);
    if (::listen(listener, 4) != 0) return 1;
    std::printf("listening\n");
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        serve(client, mode);
        ::close(client);
    }
}

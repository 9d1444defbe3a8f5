#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

/// \brief Scripted input for headless runs: touches and life-cycle changes at chosen frames.
///
/// One command per line, `#` starts a comment, blank lines are skipped:
///
///     <frame> down <id> <x> <y>
///     <frame> move <id> <x> <y>
///     <frame> up <id> <x> <y>
///     <frame> cancel <id> <x> <y>
///     <frame> tap <x> <y>            (down and up of touch 0)
///     <frame> background
///     <frame> foreground
///     <frame> back                   (the phone's back gesture)
///     <frame> clock <seconds>        (moves the virtual clock, e.g. 86400 for a day)
///
/// Frames count from 0; a command at frame F is delivered just before frame F runs. Points are
/// design points (origin bottom-left). Commands of one frame keep their file order.
class InputScript {
public:
    struct Command {
        enum class Kind { Down, Move, Up, Cancel, Tap, Background, Foreground, Back, Clock };
        long frame = 0;
        Kind kind = Kind::Tap;
        int id = 0;
        Point at;
        long seconds = 0;
        int line = 0;
    };

    /// Null with `error` set ("line 3: ...") when a line cannot be read.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    /// The commands of `frame`, in file order.
    std::vector<Command> commandsAt(long frame) const;
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

}  // namespace platform

/*
 * Finds the content folder by asking the disk, first relative to the running program and then at a
 * path fixed at build time. The error-code overloads turn a failed lookup into "not there" instead
 * of an exception.
 */
#include "engine/platform/content_directory.h"

#include <system_error>

namespace bassline {

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path DefaultContentDirectory() {
    std::error_code ec;
    std::filesystem::path installed;
    if (const std::filesystem::path dir = ProgramDirectory(); !dir.empty()) {
        // Worked out on the text alone: a program in /opt/game/bin gives
        // /opt/game/share/bassline/content.
        installed = (dir / ".." / "share" / "bassline" / "content").lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    const std::filesystem::path checkout = BASSLINE_CHECKOUT_CONTENT_DIR;
    if (!checkout.empty() && std::filesystem::is_directory(checkout, ec)) return checkout;
    return installed.empty() ? checkout : installed;
}

}  // namespace bassline

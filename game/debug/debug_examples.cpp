/*
 * On start, sends sample messages through the log helpers; the style helpers return text, so their
 * results can be joined or passed on as the message.
 */
#include "game/debug/debug_examples.h"

#include "game/flow/zunn_utility.h"

namespace bassline {

void DebugExamples::Start() {
    ZunnUtility::LogSuccess(this, "Zunn forever!");
    ZunnUtility::LogError(this, ZunnUtility::Italic("Zunn forever!"));
    ZunnUtility::Log(this, ZunnUtility::Color("Forever", "blue") + " " + ZunnUtility::Color("Zunn!", "orange"));
    ZunnUtility::Log(this, ZunnUtility::Bold("Zunn!"));
    ZunnUtility::Log(this, ZunnUtility::Italic("Zunn"));
    ZunnUtility::Log(this, ZunnUtility::Color("Zunn", "yellow"));
}

}  // namespace bassline

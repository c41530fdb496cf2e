// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts the user reads that are kept in the plain C++ rules, away from Qt, stay English here
// and are marked with RC_TRANSLATABLE(context, text): the marked text is the text itself. The
// window that shows such a text looks it up with QCoreApplication::translate(context, text),
// under the same context. lupdate collects the marked texts because the build tells it that
// this name works as QT_TRANSLATE_NOOP.
#define RC_TRANSLATABLE(context, text) text

// The context of the message-box texts defined outside the windows.
inline constexpr char kMessagesContext[] = "Messages";

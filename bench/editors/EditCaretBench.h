#pragma once

// The platform's edit given a line of flags: typing them, and walking the caret back over them.
void RunEditCaretBench();

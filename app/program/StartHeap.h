#pragma once
// The program's start allocates some 6 MB in the main arena before its main window is first
// presented (forms, skins, pictures, paint buffers): page by page, each a page fault. Prepared at
// main's first line as one free block in transparent huge pages, which the allocator carves what
// follows from, the same memory costs a fault every 2 MB (docs/app.md, "The start's heap").
void PrepareStartHeap();

#pragma once

class QWidget;

// Makes a file dropped onto `box` open into it (OpenDataFileOrSayWhy)
// instead of inserting its address as text. Text dropped stays the box's to
// handle. The file is read after the drop has ended, so that a message box
// never opens in the middle of a drag.
void AcceptDroppedDataFiles(QWidget& box);

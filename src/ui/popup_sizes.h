// The content size of each help topic's popup, in pixels.
#pragma once

constexpr int kLastHelpTopic = 1834;

// Width and height of the topic's popup content; 0 and 0 for a topic
// without a popup and for any number outside 1-1834.
void Get_Help_Popup_Size(int topic, int* width, int* height);

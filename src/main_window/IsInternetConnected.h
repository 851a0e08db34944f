#pragma once

// Whether the computer is connected to the Internet.
bool IsInternetConnected();

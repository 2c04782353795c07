// The camera bodies the user reaches over the network (PTP/IP): the program's setting "PtpIpCameras",
// addresses separated by commas ("192.168.1.20, camera.local:15740"). The vendors' detectors hand it
// to their layers when they start.
#pragma once

#include <string>

void SetNetworkCameras(const std::string& addresses);
std::string NetworkCameras();

#pragma once

#include "LabContent.h"

#include <QStringList>

namespace vornpro::labcontent {

// Reads lab sources, the readable text form of lab content (see docs/labs.md):
//
//   lab 1: First Steps
//   sublab 1: Naming a router
//   description: Give the router its name.
//   diagram: diagrams/one-router.png
//   card heading: nill
//   card:
//   | Line one of the flash card
//   | line two
//   topology: one-router
//   setup R1:
//   | interface eth0
//   |  ip address 10.1.12.1/24
//   | $ ip link add br0 type bridge
//   instruction 1 on R1: Enter privileged mode.
//   command 1: enable
//   prompt: >
//   response: nill
//   next prompt: #
//
// Entries nest by order: a sublab belongs to the lab above it, and so on. Text after "name: " is
// taken as written; lines starting with "|" continue the field above, joined by CR LF.
// Appends what it reads to content and returns the errors found, as "file:line: message".
QStringList parseLabSource(const QString &text, const QString &fileName, LabContent *content);

// Reads every "*.lab" file of a folder, in name order.
QStringList parseLabSourceFolder(const QString &folder, LabContent *content);

} // namespace vornpro::labcontent

#pragma once

#include "platform/Error.h"

#include <QString>

namespace vornpro::content {

// Computed answers are proved by claims written beside the question, "<function> <arguments> =
// <expected>", which the tool works out itself. The functions:
//
//   network A/len, broadcast A/len, first-host A/len, last-host A/len   IPv4 subnet facts
//   hosts /len (or A/len)          usable hosts of a subnet (/31: 2, /32: 1)
//   mask /len, prefix <mask>, wildcard /len (or <mask>)
//   subnets /a /b                  number of /b subnets in a /a
//   prefix-for-hosts N             longest prefix with at least N usable hosts
//   summary P1 P2 ...              smallest single prefix that covers every one of them
//   contains P X                   yes/no: address or prefix X lies inside prefix P (IPv4, IPv6)
//   wildcard-match A W X           yes/no: address X matches address A under wildcard W
//   prefix-match X P [ge n] [le m] yes/no: prefix X is matched by a prefix-list entry
//   longest-match X P1 P2 ...      the prefix chosen by longest match for address X, or none
//   ipv6-compress A, ipv6-expand A, ipv6-network A/len, ipv6-solicited-node A
//   eui64 P/64 MAC                 address formed by modified EUI-64 from the MAC
//   ospf-cost REF BW               max(1, REF / BW rounded); bandwidths like 100M, 1G, 1544k
//   dv-metric MINBW_KBPS DELAY_USEC   256 * (10^7 / MINBW + DELAY / 10), integer parts
//   feasible RD FD                 yes/no: reported distance below feasible distance
//   sum N1 N2 ...
Result<QString> evaluateClaim(const QString &expression);

struct ClaimOutcome
{
    bool holds = false;
    QString computed;
};

// Works out "<expression> = <expected>"; an error when the claim cannot be read.
Result<ClaimOutcome> verifyClaim(const QString &claim);

// Whether text contains value as a whole token (not inside a longer number or address).
bool containsToken(const QString &text, const QString &value);

} // namespace vornpro::content

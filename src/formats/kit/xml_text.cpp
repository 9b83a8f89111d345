/*
 * Copies text byte by byte, replacing XML's five reserved characters.
 */
#include "formats/kit/xml_text.h"

std::string Xml_Escape(const char* text) {
  std::string out;
  // Null text gives an empty string; an entity already present has its ampersand escaped again.
  for (; text && *text; ++text) switch (*text) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += *text;
    }
  return out;
}

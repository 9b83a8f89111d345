// Text placed inside XML markup by the writers that write XML.
#pragma once

#include <string>

// Markup characters as entities, for names and paths written into XML.
std::string Xml_Escape(const char* text);

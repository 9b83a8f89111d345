// A work area's texture nodes by their (texture, mask) pair, letter case
// aside, as my_stricmp compares them: a model of thousands of textured
// layers would otherwise walk the whole list for each of its layers.
#pragma once

#include <string>
#include <unordered_map>

#include "model/folded_key.h"
#include "textures/texture_types.h"

class TTextureNodes {
 public:
  // The list's nodes; of two alike, the one nearer its head.
  explicit TTextureNodes(tag_OGL_TEXTURE* head) {
    for (tag_OGL_TEXTURE* t = head; t; t = t->next) Add(t);
  }
  tag_OGL_TEXTURE* Find(const char* texture, const char* mask) const {
    const auto at = nodes_.find(Key(texture, mask));
    return at == nodes_.end() ? nullptr : at->second;
  }
  void Add(tag_OGL_TEXTURE* t) { nodes_.emplace(Key(t->texturePath, t->maskPath), t); }

 private:
  static std::string Key(const char* texture, const char* mask) {
    return my_folded_key(texture, sizeof tag_OGL_TEXTURE::texturePath) + '\n' +
           my_folded_key(mask, sizeof tag_OGL_TEXTURE::maskPath);
  }
  std::unordered_map<std::string, tag_OGL_TEXTURE*> nodes_;
};

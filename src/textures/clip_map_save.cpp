// Writing one clip-map object and placing its texture and mask: copied as
// they are, converted to another picture format, or merged into one PNG
// whose alpha is the mask.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "textures/clip_map_paths.h"
#include "textures/pictures.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {
// The names are compared as text, and my_stricmp gives 0 for a match. The save step uses this to
// notice when a picture would be placed onto itself.
bool Clip_Map_Same_Path(const std::string& a, const std::string& b) { return !my_stricmp(a.c_str(), b.c_str()); }

// A failed copy or conversion is told, so the user knows the object refers
// to a file that is not there; a target kept because overwriting is off is not.
void Clip_Map_Report(TVexaBase& v, const std::string& target) {
  char text[520];
  my_sprintf(text, sizeof text, "%s\n%s", target.c_str(), "The clip map file could NOT be written.");
  v.aka_MessageBox(text, "Make Clip Map Object", MB_ICONWARNING);
}

// A scene left as it is is told: the object beside it is new.
void Clip_Map_Kept(TVexaBase& v, const std::string& target) {
  char text[600];
  my_sprintf(text, sizeof text, "%s\n%s", target.c_str(),
             "The scene exists already, and \"Overwrite object file\" is off: it was left as it was.");
  v.aka_MessageBox(text, "Make Clip Map Object", MB_ICONINFORMATION);
}

// With overwrite at 0 an existing target ends the call silently. Otherwise copy_file replaces it,
// and the error_code overload hands a failure back as a value instead of throwing, so the run goes
// on after the message.
void Clip_Map_Copy(TVexaBase& v, const std::string& from, const std::string& to, int overwrite) {
  if (!overwrite && v.Io().MyFileExists(to.c_str())) return;
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) Clip_Map_Report(v, to);
}

// The overwrite setting is not looked at here, so callers must test it before they come this far.
void Clip_Map_Write(TVexaBase& v, TMy_Bitmap* bitmap, const std::string& to) {
  if (!v.Pictures().Write_Bitmap(to.c_str(), bitmap)) Clip_Map_Report(v, to);
}

// Works in place on the three colour bytes of each pixel: 0 becomes 255 and 200 becomes 55. In a
// 32-bit picture the fourth byte stays as it is. Anything else is walked as 3 bytes per pixel, so
// a palette picture must be converted first.
void Clip_Map_Negative(TMy_Bitmap* bitmap) {
  const int bpp = bitmap->GetPixelFormat() == pf32bit ? 4 : 3;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    uint8_t* row = bitmap->GetScanLine(y);
    for (int x = 0; x < bitmap->GetWidth(); ++x)
      for (int k = 0; k < 3; ++k) row[x * bpp + k] = uint8_t(255 - row[x * bpp + k]);
  }
}

// The texture's alpha from the mask: a lit mask pixel cuts the picture away
// when the mask colour is "non-black", keeps it otherwise.
void Clip_Map_Alpha_From_Mask(TVexaBase& v, TMy_Bitmap* texture, TMy_Bitmap* mask) {
  // Both bitmaps must be 32 bits and of equal size, because the mask is read with the texture's
  // width, height and 4-byte step. The caller checks this.
  for (int y = 0; y < texture->GetHeight(); ++y) {
    uint8_t* t = texture->GetScanLine(y);
    const uint8_t* m = mask->GetScanLine(y);
    for (int x = 0; x < texture->GetWidth(); ++x) {
      bool lit = false;
      for (int k = 0; k < 3; ++k) {
        // One channel above 0 is enough to count as lit. With the negative on, a pixel is lit
        // unless it is pure white: 255, 255, 255 turns into 0, 0, 0.
        const int c = v.set.tex.clipMapNegativeImage ? 255 - m[x * 4 + k] : m[x * 4 + k];
        lit = lit || c > 0;
      }
      // The alpha is either 0 or 255, with no steps between. With clipMapMaskColor at 1 a lit
      // pixel gets 0 and a black one 255; at 0 it is the other way round.
      t[x * 4 + 3] = uint8_t(lit == (v.set.tex.clipMapMaskColor != 0) ? 0 : 255);
    }
  }
}
}  // namespace

// Names in the layer are changed first, then the object is written, then the pictures are placed.
// Nothing happens unless both bitmaps exist and the chunk belongs to the current model's first
// layer.
void TTexturesPart::Save_ClipMapObject(tag_DXF_DATA* chunk, const char* path) {
  if (!path || !path[0] || !core.Render().clipMapTextureBitmap || !core.Render().clipMapMaskBitmap || !chunk || !chunk->layer ||
      chunk->layer != core.currentModel->firstLayer)
    return;
  core.SetCursor_ScreenBusy();
  const TClipMapPath picture = Clip_Map_Split(path);
  const std::string objectFolder = Clip_Map_Split(clipMapObjectPath).Folder();
  const std::string copyFolder = Clip_Map_Split(clipMapCopyPath).Folder();
  // This is a reference into the layer, so the edits below stay there after the call. The mask's
  // name and extension are therefore copied out first; the mask step needs the originals to find
  // the source file.
  tag_LAYERDATA& ld = chunk->layer->origLD;
  const bool hasMask = ld.maskName[0] && ld.maskExt[0];
  const std::string maskName = ld.maskName, maskOwnExt = ld.maskExt;
  const bool copying = core.set.tex.clipMapSaveObject == 1 && core.set.tex.clipMapCopy != 0;
  // Merging needs all of these at once: PNG as the texture format, copying on, the texture among
  // the copies, and clipMapHasAlpha not set.
  const bool rgba = core.set.tex.clipMapSaveRgbaPng && core.set.tex.clipMapTextureFormat == 3 && copying && core.set.tex.clipMapCopyTexture && !clipMapHasAlpha;
  // Copies go to the object folder or the copy folder; without copies the
  // object refers to the pictures where they are.
  const std::string placed = !copying ? picture.Folder() : core.set.tex.clipMapCopy == 1 ? objectFolder : copyFolder;

  // For a picture "c:/maps/leaf.jpg" with clipMapSaveObject at 0 and file type 0 this gives
  // "c:/maps/leaf.lwo".
  const std::string objectPath = (core.set.tex.clipMapSaveObject == 0 ? picture.Folder() : objectFolder) + picture.name +
                                 (core.set.tex.clipMapFileType == 1 ? ".lxl" : ".lwo");
  my_strcpy(core.outputPath, sizeof core.outputPath, objectPath.c_str());
  // An existing object that may not be replaced skips only this block; the texture and mask
  // further down are still handled under their own overwrite settings.
  if (core.set.tex.clipMapObjectOverwrite || !core.Io().MyFileExists(objectPath.c_str())) {
    my_strcpy(ld.textureDir, sizeof ld.textureDir, placed.c_str());
    if (copying && core.set.tex.clipMapCopyTexture && core.set.tex.clipMapTextureFormat != 0)
      my_strcpy(ld.textureExt, sizeof ld.textureExt,
                rgba || clipMapHasAlpha ? ".png" : Clip_Map_Format_Ext(core.set.tex.clipMapTextureFormat));
    // The mask names are emptied when the alpha carries the mask, and the next test then skips the
    // mask's folder and extension.
    if (rgba || clipMapHasAlpha) ld.maskDir[0] = ld.maskName[0] = ld.maskExt[0] = 0;
    if (ld.maskName[0] && ld.maskExt[0]) {
      my_strcpy(ld.maskDir, sizeof ld.maskDir, placed.c_str());
      if (copying && core.set.tex.clipMapMaskFormat != 0)
        my_strcpy(ld.maskExt, sizeof ld.maskExt, Clip_Map_Format_Ext(core.set.tex.clipMapMaskFormat));
    }
    char text[520];
    my_sprintf(text, sizeof text, "Writing: %s", objectPath.c_str());
    core.SetStatusbarText(text);
    // The counter is cleared before the save so that a non-zero value afterwards belongs to this
    // object. In that case no scene is written and no pictures are placed.
    core.Io().openWriteFailures = 0;
    core.Io().Do_Save_Other_Files();
    if (core.Io().openWriteFailures) {
      core.SetCursor_ScreenDefault();
      return;
    }
    if (core.set.tex.clipMapFileType == 0 && core.set.tex.clipMapSaveLws && objectPath.size() > 4) {
      char scene[260];
      my_strcpy(scene, sizeof scene, objectPath.c_str());
      // Only the last letter changes: "leaf.lwo" becomes "leaf.lws".
      scene[std::strlen(scene) - 1] = 's';
      // The scene follows its object's rule: a file of its name is replaced
      // only with "Overwrite object file".
      if (core.set.tex.clipMapObjectOverwrite || !core.Io().MyFileExists(scene))
        core.Lightwave().aka_Write_ClipMap_LWS_File(scene, chunk);
      else
        Clip_Map_Kept(core, scene);
    }
  }

  const std::string copied = core.set.tex.clipMapCopy == 1 ? objectFolder : copyFolder;
  if (rgba || clipMapHasAlpha) {
    const std::string png = copied + picture.name + ".png";
    if (core.set.tex.clipMapTextureOverwrite || !core.Io().MyFileExists(png.c_str())) {
      TMy_Bitmap* t = core.Render().clipMapTextureBitmap;
      TMy_Bitmap* m = core.Render().clipMapMaskBitmap;
      // The mask goes into the alpha only when a mask file is held and both pictures agree in size
      // and are 32 bits. Otherwise the texture is written with the alpha it already has.
      if (hasMask && core.Render().clipMapMaskFile[0] && m->GetWidth() == t->GetWidth() && m->GetHeight() == t->GetHeight() &&
          m->GetPixelFormat() == pf32bit && t->GetPixelFormat() == pf32bit)
        Clip_Map_Alpha_From_Mask(core, t, m);
      Clip_Map_Write(core, t, png);
    }
  } else if (copying) {
    if (core.set.tex.clipMapCopyTexture) {
      const char* ext = core.set.tex.clipMapTextureFormat == 0 ? picture.ext : Clip_Map_Format_Ext(core.set.tex.clipMapTextureFormat);
      const std::string target = copied + picture.name + ext;
      if (!Clip_Map_Same_Path(target, path)) {
        // An equal extension means a plain file copy without re-encoding. A different one goes
        // through the bitmap, and the overwrite test comes first so that a kept target costs no
        // conversion.
        if (!my_stricmp(ext, picture.ext)) {
          Clip_Map_Copy(core, path, target, core.set.tex.clipMapTextureOverwrite);
        } else if ((core.set.tex.clipMapTextureOverwrite || !core.Io().MyFileExists(target.c_str())) &&
                   Picture_Set_Format(core, path, core.Render().clipMapTextureBitmap, pf24bit)) {
          Clip_Map_Write(core, core.Render().clipMapTextureBitmap, target);
        }
      }
    }
    if (core.set.tex.clipMapCopyMask && hasMask) {
      const std::string source = picture.Folder() + maskName + maskOwnExt;
      const char* ext = core.set.tex.clipMapMaskFormat == 0 ? maskOwnExt.c_str() : Clip_Map_Format_Ext(core.set.tex.clipMapMaskFormat);
      const std::string target = copied + maskName + ext;
      // A mask ".png" with format 3 is copied as a file, but with the negative on it is converted
      // although the extension stays. Format 0 means a plain copy.
      const bool convert = core.set.tex.clipMapMaskFormat != 0 && (my_stricmp(ext, maskOwnExt.c_str()) || core.set.tex.clipMapNegativeImage);
      if (convert) {
        // Writing over the source itself is let through for the negative alone, and still needs
        // the mask's overwrite setting.
        if ((!Clip_Map_Same_Path(target, source) || core.set.tex.clipMapNegativeImage) &&
            (core.set.tex.clipMapMaskOverwrite || !core.Io().MyFileExists(target.c_str()))) {
          TMy_Bitmap* mask = core.Render().clipMapMaskBitmap;
          // When the bitmap already holds this file's pixels, reading it again is skipped.
          const bool held = Clip_Map_Same_Path(core.Render().clipMapMaskFile, source);
          if (held || core.Pictures().Read_Bitmap(source.c_str(), mask)) {
            if (!held) my_strcpy(core.Render().clipMapMaskFile, sizeof core.Render().clipMapMaskFile, source.c_str());
            // The negative is made of colour pixels: a palette mask is made 24 bits first.
            if (Picture_Set_Format(core, source.c_str(), mask, pf24bit)) {
              if (core.set.tex.clipMapNegativeImage) Clip_Map_Negative(mask);
              Clip_Map_Write(core, mask, target);
            }
            // The held mask is no longer the file's pixels.
            core.Render().clipMapMaskFile[0] = 0;
          }
        }
      } else if (!Clip_Map_Same_Path(target, source)) {
        Clip_Map_Copy(core, source, target, core.set.tex.clipMapMaskOverwrite);
      }
    }
  }
  core.SetStatusbarText("");
  core.SetCursor_ScreenDefault();
}

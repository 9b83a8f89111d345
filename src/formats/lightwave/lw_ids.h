// Four-character chunk and type names of the LightWave and Modo files, as
// the chunk readers leave them in `chunkID` (first character highest).
#pragma once

#include <cstdint>

// Packs four characters into one number, the first in the top byte, so a chunk name is compared
// with a single integer test: "FORM" gives 0x464F524D. The parameter is an array of exactly five
// characters, so a name of another length does not compile. Each character passes through uint8_t
// first, as a negative char would otherwise set the bits above its own byte.
constexpr uint32_t Lw_Id(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}

// Names are compared in full, so case and blanks count: "RGB " needs its trailing space to fill
// four characters.
inline constexpr uint32_t kIdFORM = Lw_Id("FORM"), kIdLWOB = Lw_Id("LWOB"), kIdLWO2 = Lw_Id("LWO2"),
                          kIdLXOB = Lw_Id("LXOB"), kIdLXPM = Lw_Id("LXPM"), kIdDESC = Lw_Id("DESC"),
                          kIdVRSN = Lw_Id("VRSN"), kIdCHNM = Lw_Id("CHNM"), kIdTAGS = Lw_Id("TAGS"),
                          kIdLAYR = Lw_Id("LAYR"), kIdPNTS = Lw_Id("PNTS"), kIdPOLS = Lw_Id("POLS"),
                          kIdPTAG = Lw_Id("PTAG"), kIdSURF = Lw_Id("SURF"), kIdMATR = Lw_Id("MATR"),
                          kIdVMAP = Lw_Id("VMAP"), kIdVMAD = Lw_Id("VMAD"), kIdCLIP = Lw_Id("CLIP"),
                          kIdSTIL = Lw_Id("STIL"), kIdFACE = Lw_Id("FACE"), kIdPTCH = Lw_Id("PTCH"),
                          kIdSUBD = Lw_Id("SUBD"), kIdTXUV = Lw_Id("TXUV"), kIdRGB = Lw_Id("RGB "),
                          kIdRGBA = Lw_Id("RGBA"), kIdNORM = Lw_Id("NORM"), kIdSRFS = Lw_Id("SRFS"),
                          kIdBLOK = Lw_Id("BLOK"), kIdIMAP = Lw_Id("IMAP"), kIdCHAN = Lw_Id("CHAN"),
                          kIdCOLR = Lw_Id("COLR"), kIdIMAG = Lw_Id("IMAG"), kIdVCOL = Lw_Id("VCOL"),
                          kIdITEM = Lw_Id("ITEM"), kId3DG1 = Lw_Id("3DG1");

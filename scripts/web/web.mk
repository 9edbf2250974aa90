# The WebAssembly build: Debian's sources of SDL2, SDL2_image, SDL2_mixer, tinyxml2, SQLite and zlib,
# then the engine, the game and the web entry point, all compiled with emcc into
# $(WEB_OUT)/link/{game.js,game.wasm,game.data,boards.data}, which scripts/web/package-site makes into the site
# ($(WEB_OUT)/site) with our own page.
# Run through scripts/web/build, which fetches the sources and sets up the toolchain first.
#   make -f scripts/web/web.mk WEB_ROOT=. WEB_SRC=build-web/src WEB_OUT=build-web

WEB_ROOT ?= .
WEB_SRC ?= $(WEB_ROOT)/build-web/src
WEB_OUT ?= $(WEB_ROOT)/build-web
SITE := $(WEB_OUT)/site
# emcc's output before scripts/web/package-site names it by content and compresses it into $(SITE).
LINK := $(WEB_OUT)/link
OBJ := $(WEB_OUT)/obj

# V=1 shows every command.
Q := $(if $(V),,@)
EMCC ?= emcc
EMXX ?= em++
EMAR ?= emar
# Debian's emcc runs its JS tools under the machine's node, which does not see Debian's modules.
export NODE_PATH := /usr/share/nodejs

first_dir = $(firstword $(wildcard $(WEB_SRC)/$(1)-[0-9]*/))
SDL := $(call first_dir,libsdl2)
IMG := $(call first_dir,libsdl2-image)
MIX := $(call first_dir,libsdl2-mixer)
XML := $(call first_dir,tinyxml2)
SQL := $(call first_dir,sqlite3)
ZLIB := $(call first_dir,zlib)

# Small over fast: phones download it, and a frame of the game is little work either way. emcc's
# -Os alone also turns clang's inlining off, which leaves even a vector's operator[] a call in every
# pixel loop of the pictures' decoding: small functions are inlined again.
OPT ?= -Os -sINLINING_LIMIT=0
THIRD_CFLAGS := $(OPT) -w
# No threads in the browser; and its C library lacks arc4random, which the engine's Random uses.
OUR_CXXFLAGS := $(OPT) -std=c++20 -Wall -Wextra -Wpedantic -Werror -MMD -MP -DTIDEPOOL_NO_THREADS \
  -include $(WEB_ROOT)/app/web/Arc4Random.h

# --- SDL2: its own emscripten config header, no threads, no CMake --------------------------------
SDL_DIRS := . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
  filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/dummy libm \
  loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render \
  render/software render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer \
  timer/unix video video/emscripten video/yuv2rgb
SDL_SRCS := $(foreach d,$(SDL_DIRS),$(wildcard $(SDL)src/$(d)/*.c)) $(SDL)src/joystick/controller_type.c
SDL_LIB := $(OBJ)/libSDL2.a
# The game never makes a YUV (video) surface or asks for run-length-encoded blits: their
# conversions and blitters are some 40 KB of the wasm. SDL's own text conversion (UTF-8, UTF-16,
# Latin-1) is all it needs: the C library's iconv would bring its East Asian code pages, 140 KB.
# Nor does it read gamepads (SDL's controller database and the browser's gamepad events).
SDL_WEB_LINES := '\#include "SDL_config.h"' '\#undef HAVE_ICONV' '\#undef SDL_JOYSTICK_EMSCRIPTEN' \
  '\#define SDL_JOYSTICK_DISABLED 1'
# Named by its lines, so that new ones compile SDL again.
SDL_WEB_CONFIG := $(OBJ)/sdl-web-config-$(shell echo $(SDL_WEB_LINES) | md5sum | cut -c1-12).h
SDL_FLAGS := -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -include $(SDL_WEB_CONFIG)

# --- SDL2_image: PNG and JPEG through stb_image; PNG saving through its miniz ---------------------
IMG_SRCS := $(filter-out %/IMG_WIC.c,$(wildcard $(IMG)IMG*.c))
IMG_FLAGS := -DLOAD_PNG -DLOAD_JPG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1
IMG_LIB := $(OBJ)/libSDL2_image.a

# --- SDL2_mixer: its built-in WAV reader and dr_mp3 ---------------------------------------------
MIX_SRCS := $(wildcard $(MIX)src/*.c) $(MIX)src/codecs/music_wav.c $(MIX)src/codecs/music_drmp3.c \
  $(MIX)src/codecs/mp3utils.c $(MIX)src/codecs/load_aiff.c $(MIX)src/codecs/load_voc.c
MIX_FLAGS := -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -I$(MIX)include -I$(MIX)src -I$(MIX)src/codecs
MIX_LIB := $(OBJ)/libSDL2_mixer.a

XML_LIB := $(OBJ)/libtinyxml2.a

# --- SQLite: the amalgamation is generated from Debian's source tree with the host's cc and tclsh;
# no threads, no extensions, and a rollback journal (WAL needs shared memory the browser lacks).
# The store runs a handful of statements on one table: what SQL it never writes is left out of the
# parser itself (the amalgamation is generated with these), a third of SQLite's code. What a file
# of another program's may hold in its schema (views, triggers, checks, foreign keys,
# autoincrement) stays, so such a file is still read and set aside as one of another shape.
SQL_GEN := $(WEB_OUT)/sqlite
SQL_OMIT := ALTERTABLE ANALYZE AUTHORIZATION AUTOMATIC_INDEX AUTOVACUUM BETWEEN_OPTIMIZATION \
  BLOB_LITERAL BUILTIN_TEST CASE_SENSITIVE_LIKE_PRAGMA CAST COMPILEOPTION_DIAGS COMPLETE \
  COMPOUND_SELECT CTE DATETIME_FUNCS DECLTYPE DEPRECATED DESERIALIZE EXPLAIN FLAG_PRAGMAS GET_TABLE \
  INCRBLOB INTROSPECTION_PRAGMAS JSON LIKE_OPTIMIZATION LOAD_EXTENSION OR_OPTIMIZATION REINDEX \
  SCHEMA_PRAGMAS SCHEMA_VERSION_PRAGMAS SHARED_CACHE TCL_VARIABLE TRACE TRUNCATE_OPTIMIZATION UTF16 \
  VIRTUALTABLE WAL WINDOWFUNC XFER_OPT
SQL_FEATURES := $(addprefix -DSQLITE_OMIT_,$(SQL_OMIT))
SQL_FLAGS := -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 $(SQL_FEATURES)
# The generated parser follows the features: a new list generates it again.
SQL_STAMP := $(OBJ)/sqlite-features-$(shell echo '$(SQL_FEATURES)' | md5sum | cut -c1-12)
SQL_LIB := $(OBJ)/libsqlite3.a

ZLIB_SRCS := $(addprefix $(ZLIB),adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
  gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
ZLIB_LIB := $(OBJ)/libz.a

THIRD_INCLUDES := -I$(SDL)include -I$(IMG) -I$(MIX)include -I$(XML) -I$(SQL_GEN) -I$(ZLIB)
THIRD_LIBS := $(IMG_LIB) $(MIX_LIB) $(SDL_LIB) $(XML_LIB) $(SQL_LIB) $(ZLIB_LIB)

# --- Ours: the same engine and game as the desktop, the dump from app/, the web entry point -----
# The desktop's row-by-row JPEG reader needs libjpeg, which the browser build leaves to SDL_image.
OUR_SRCS := $(filter-out engine/platform/src/JpegRowReader.cpp,$(shell cd $(WEB_ROOT) && find engine game -name '*.cpp' | sort)) \
  app/TreeDump.cpp app/JsonWriter.cpp $(shell cd $(WEB_ROOT) && find app/web -name '*.cpp' | sort)
OUR_OBJS := $(addprefix $(OBJ)/ours/,$(OUR_SRCS:.cpp=.o))
# Every engine library's public headers and the platform's own; the desktop build keeps them apart.
OUR_INCLUDES := -I$(WEB_ROOT) $(addprefix -I$(WEB_ROOT)/,$(shell cd $(WEB_ROOT) && ls -d engine/*/include) engine/platform/private)

# Objects remember the flags they were compiled with: a new OPT (or a changed flag below) rebuilds.
FLAGS_STAMP := $(OBJ)/flags-$(shell echo '$(OPT) $(OUR_CXXFLAGS) $(THIRD_CFLAGS) $(SQL_FLAGS) $(SDL_FLAGS)' | md5sum | cut -c1-12)

GAME_JS := $(LINK)/game.js
PAGE_FILES := $(addprefix $(WEB_ROOT)/web/,index.html tidepool.js sw.js manifest.webmanifest)
# The creature on the app's icons and the favicon.
ICON_ART := $(WEB_ROOT)/res/fishes/circlefish1.png
SITE_STAMP := $(SITE)/index.html
RES_FILES := $(shell cd $(WEB_ROOT) && find res -type f | sort)
# What the splash and the home menu show and play comes with the game (game.data); the boards'
# pictures and sounds and the home's music follow in boards.data while the home menu runs, so a
# phone on a slow link gets to the menu on a third of the bytes.
FIRST_RES := $(filter res/home/% res/number/t% res/%.xml res/home_pao.plist res/pao_bubble.png \
  res/sound/homebtn.wav,$(RES_FILES))
LATE_RES := $(filter-out $(FIRST_RES),$(RES_FILES))
BOARDS_DATA := $(LINK)/boards.data

# Growth has a ceiling: a phone's browser may kill a page that reserves gigabytes of address space.
LINK_FLAGS := $(OPT) -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=256MB \
  '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$$autoResumeAudioContext,$$dynCall]' \
  '-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]' -sMIN_WEBGL_VERSION=1 \
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 \
  $(foreach file,$(FIRST_RES),--preload-file $(WEB_ROOT)/$(file)@/$(file))

.PHONY: all site
all: site

site: $(SITE_STAMP)

$(SITE_STAMP): $(GAME_JS) $(BOARDS_DATA) $(PAGE_FILES) $(ICON_ART) $(WEB_ROOT)/scripts/web/package-site
	@echo "  SITE $(SITE)"
	$(Q)$(WEB_ROOT)/scripts/web/package-site $(LINK) $(WEB_ROOT)/web $(ICON_ART) $(SITE) >/dev/null

$(GAME_JS): $(OUR_OBJS) $(THIRD_LIBS) $(addprefix $(WEB_ROOT)/,$(RES_FILES)) $(WEB_ROOT)/scripts/web/web.mk | $(LINK)
	@echo "  LINK $@"
	$(Q)$(EMXX) $(LINK_FLAGS) -o $@ $(OUR_OBJS) $(THIRD_LIBS)

$(BOARDS_DATA): $(addprefix $(WEB_ROOT)/,$(LATE_RES)) $(WEB_ROOT)/scripts/web/pack-files $(WEB_ROOT)/scripts/web/web.mk | $(LINK)
	@echo "  PACK $@"
	$(Q)$(WEB_ROOT)/scripts/web/pack-files $@ $(WEB_ROOT) $(LATE_RES)

$(LINK):
	$(Q)mkdir -p $@

$(FLAGS_STAMP):
	$(Q)mkdir -p $(dir $@) && rm -f $(OBJ)/flags-* && touch $@

$(OBJ)/ours/%.o: $(WEB_ROOT)/%.cpp $(SQL_GEN)/sqlite3.h $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	@echo "  C++  $<"
	$(Q)$(EMXX) $(OUR_CXXFLAGS) $(OUR_INCLUDES) $(THIRD_INCLUDES) -c $< -o $@

# Third-party objects keep their source's path under $(OBJ)/third so file names never clash.
$(OBJ)/third/%.o: $(WEB_SRC)/%.c $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	$(Q)$(EMCC) $(THIRD_CFLAGS) $(EXTRA_FLAGS) -c $< -o $@

$(OBJ)/third/%.o: $(WEB_SRC)/%.cpp $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	$(Q)$(EMXX) $(THIRD_CFLAGS) -c $< -o $@

third_objs = $(patsubst $(WEB_SRC)/%,$(OBJ)/third/%,$(patsubst %.cpp,%.o,$(1:.c=.o)))

$(call third_objs,$(SDL_SRCS)): EXTRA_FLAGS := -I$(SDL)include $(SDL_FLAGS)
$(call third_objs,$(SDL_SRCS)): $(SDL_WEB_CONFIG)
$(call third_objs,$(IMG_SRCS)): EXTRA_FLAGS := -I$(SDL)include $(IMG_FLAGS)
$(call third_objs,$(MIX_SRCS)): EXTRA_FLAGS := -I$(SDL)include $(MIX_FLAGS)
$(call third_objs,$(ZLIB_SRCS)): EXTRA_FLAGS := -DHAVE_UNISTD_H

$(SDL_LIB): $(call third_objs,$(SDL_SRCS))
$(IMG_LIB): $(call third_objs,$(IMG_SRCS))
$(MIX_LIB): $(call third_objs,$(MIX_SRCS))
$(XML_LIB): $(call third_objs,$(XML)tinyxml2.cpp)
$(ZLIB_LIB): $(call third_objs,$(ZLIB_SRCS))
$(SQL_LIB): $(SQL_GEN)/sqlite3.o

$(THIRD_LIBS):
	@echo "  AR   $@"
	$(Q)rm -f $@ && $(EMAR) rcs $@ $^

$(SQL_GEN)/sqlite3.h: $(SQL)configure $(SQL_STAMP)
	@echo "  GEN  $@"
	$(Q)rm -rf $(SQL_GEN) && mkdir -p $(SQL_GEN)
	$(Q)cd $(SQL_GEN) && CFLAGS='-O2 $(SQL_FEATURES)' $(abspath $(SQL))/configure --disable-tcl >configure.log 2>&1 && \
	  MAKEFLAGS= $(MAKE) sqlite3.c >make.log 2>&1

$(SQL_STAMP):
	$(Q)mkdir -p $(dir $@) && rm -f $(OBJ)/sqlite-features-* && touch $@

$(SDL_WEB_CONFIG):
	$(Q)mkdir -p $(dir $@) && printf '%s\n' $(SDL_WEB_LINES) >$@

$(SQL_GEN)/sqlite3.o: $(SQL_GEN)/sqlite3.h $(FLAGS_STAMP)
	$(Q)$(EMCC) $(THIRD_CFLAGS) $(SQL_FLAGS) -c $(SQL_GEN)/sqlite3.c -o $@

-include $(OUR_OBJS:.o=.d)

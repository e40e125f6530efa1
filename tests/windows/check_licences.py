#!/usr/bin/env python3
"""Checks the licence texts of an unpacked Windows installer against the
files they were taken from:

  - every DLL the installer carries is named in the index of
    licenses/THIRD-PARTY-NOTICES.txt, under a component whose folder holds
    its texts;
  - each text is the very file it comes from: the Windows SDK's
    share/licenses/<component>/, the copyright file of this machine's Debian
    package, /usr/share/common-licenses, or the project's Qt patch;
  - Qt's LGPL-3 and GPL-3 and where its exact sources are; the fonts' notice
    (from the font file) with the SIL Open Font License;
  - THIRD-PARTY-NOTICES.txt, which the installer's licence page shows, holds
    every one of those texts whole.

Usage: check_licences.py <unpacked installer> <Windows SDK> <source folder>
Prints what it checked; exits 1 on the first fault.
"""
import pathlib
import subprocess
import sys

unpacked, sdk, source = (pathlib.Path(p) for p in sys.argv[1:4])
licences = unpacked / 'licenses'


def fail(message):
    print(f'FAIL: {message}', file=sys.stderr)
    sys.exit(1)


notices_path = licences / 'THIRD-PARTY-NOTICES.txt'
if not notices_path.is_file():
    fail('no licenses/THIRD-PARTY-NOTICES.txt in the installer')
raw = notices_path.read_bytes()
if not raw.startswith(b'\xef\xbb\xbf'):
    fail('THIRD-PARTY-NOTICES.txt has no UTF-8 byte order mark (the licence page would misread it)')
notices = raw[3:].decode('utf-8').replace('\r\n', '\n')

# The index: "  component: file, file".
index = {}
for line in notices.split('\n\n=====', 1)[0].splitlines():
    if line.startswith('  ') and ': ' in line:
        component, files = line.strip().split(': ', 1)
        index[component] = [f.strip() for f in files.split(',')]
covered = {f.lower(): c for c, files in index.items() for f in files}

dlls = sorted(p for p in unpacked.rglob('*.dll') if 'licenses' not in p.parts and '$PLUGINSDIR' not in p.parts)
for dll in dlls:
    name = dll.name if dll.parent.name != 'data' else f'data/{dll.name}'
    component = covered.get(name.lower())
    if not component:
        fail(f'{name} ships without a licence in the index')
    if not any((licences / component).iterdir()):
        fail(f'no texts in licenses/{component}/ for {name}')
print(f'ok: {len(dlls)} DLLs, each under one of {len(index)} components')


def origin(path):
    """The file a licence text was taken from."""
    component, name = path.parent.name, path.name
    if component == 'common-licenses':
        return pathlib.Path('/usr/share/common-licenses') / name
    if component == 'qt' and name.endswith('.patch'):
        return source / 'scripts/windows-sdk' / name
    in_sdk = sdk / 'share/licenses' / component / name
    if in_sdk.is_file():
        return in_sdk
    if name == 'debian-copyright':
        return pathlib.Path('/usr/share/doc') / component / 'copyright'
    return None


checked = 0
for text in sorted(licences.rglob('*')):
    if not text.is_file() or text == notices_path:
        continue
    body = text.read_bytes()
    if not body.strip():
        fail(f'{text.relative_to(unpacked)} is empty')
    src = origin(text)
    if src is not None:
        if not src.is_file() or src.resolve().read_bytes() != body:
            fail(f'{text.relative_to(unpacked)} is not the text of {src}')
    if body.decode('utf-8').replace('\r\n', '\n') not in notices:
        fail(f'THIRD-PARTY-NOTICES.txt lacks {text.relative_to(unpacked)}')
    checked += 1
print(f'ok: {checked} texts, each the file it comes from and each in THIRD-PARTY-NOTICES.txt')

qt = licences / 'qt'
for name in ('LGPL-3', 'GPL-3'):
    if not (qt / name).is_file():
        fail(f'no licenses/qt/{name}')
if 'GNU LESSER GENERAL PUBLIC LICENSE' not in (qt / 'LGPL-3').read_text():
    fail('licenses/qt/LGPL-3 is not the LGPL')
where = (qt / 'SOURCE.txt').read_text()
for needed in ('apt-get source qt6-base', 'qtbase-6.4.2-mingw-no-direct2d.patch', 'qtsvg-everywhere-src-6.4.2'):
    if needed not in where:
        fail(f'licenses/qt/SOURCE.txt does not say {needed!r}')
print('ok: Qt under the LGPL-3 (and GPL-3), with where its exact sources and the patch are')

ofl = (licences / 'noto-sans-jp/OFL.txt').read_text()
fonts = sorted((unpacked / 'data/assets/fonts').glob('*.ttf'))
notice = subprocess.run([sys.executable, str(source / 'scripts/font-notice.py'), str(fonts[0])],
                        capture_output=True, text=True, check=True).stdout.strip()
if not notice or not ofl.startswith(notice) or 'PERMISSION & CONDITIONS' not in ofl:
    fail('licenses/noto-sans-jp/OFL.txt is not the fonts\' notice followed by the SIL Open Font License')
print('ok: the fonts\' own notice and the SIL Open Font License')

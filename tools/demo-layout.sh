# Sourced with the Wine session prepared (tools/wine-env.sh) and the build
# done: lays out the demonstration installations from demo/ in WINEPREFIX.
#   C:\Программы КЕЛ\TAV\  version 7.9, with an empty DISTR\##\TAVNet\
#   C:\Программы КЕЛ\TavNet\Kel.Ved.Cmn.dll
#   C:\KEL\TAV2019\        version 7.10 (reads 7.1: older), with its own DISTR\##\TAVNet\
#   C:\Program Files (x86)\Common Files\KEL\KEL.CFG naming both, in code page 1251
tav_demo_kel=$(winepath -u 'C:\KEL' 2>/dev/null)
tav_demo_ru=$(winepath -u 'C:\Программы КЕЛ' 2>/dev/null)
tav_demo_common=$(winepath -u 'C:\Program Files (x86)\Common Files' 2>/dev/null)
rm -rf "$tav_demo_kel" "$tav_demo_ru"
mkdir -p "$tav_demo_ru/TAV/DISTR/##/TAVNet" "$tav_demo_kel/TAV2019/DISTR/##/TAVNet" \
  "$tav_demo_ru/TavNet" "$tav_demo_common/KEL"
cp "$root/demo/SETUP-TAV.INI" "$tav_demo_ru/TAV/SETUP.INI"
cp "$root/demo/SETUP-TAV2019.INI" "$tav_demo_kel/TAV2019/SETUP.INI"
cp "$TAV_BUILD_DIR/demo/Kel.Ved.Cmn.dll" "$tav_demo_ru/TavNet/"
iconv -f UTF-8 -t CP1251 "$root/demo/KEL.CFG" > "$tav_demo_common/KEL/KEL.CFG"

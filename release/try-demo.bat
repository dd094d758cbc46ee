@echo off
rem KOR's demo: the stand-in game walks a party through the town and the first levels, and KOR
rem follows it, with this folder as its folder. Close KOR with Exit, and the game's window to end it.
cd /d "%~dp0"
start "Vorkal (stand-in)" vorkal.exe --demo
start "" ..\KOR.exe

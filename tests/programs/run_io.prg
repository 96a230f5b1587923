# run: --names %DIR%/io_names.txt --input "Sheet in=1@50" --counter 1=1000@100 --until-post CutDone --for 5000 --bits
  --:               A cut: wait for the sheet, knife down until the line has moved 50, knife up.
Program:            Cut start Begin, 5
Label:              Begin
  CondAInpOn:       1 Sheet in
  DoAOutOn:         2 Knife down
  DoAOutOff:        3 Knife up
  CondMove:         50
  DoAOutOff:        2
  DoAOutOn:         3
  Post:             1 CutDone;0;0
  Pause:            

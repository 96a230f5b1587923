  --:               Added to the demo by the shutdown tests: a program writing a component flat out
Program:            Stress start StressLoop, 10
Label:              StressLoop
  CalcVParam:       p FormPrgSimu.vParam2 + 1.0000
  VParamCond:       p FormCreasing.ParamCreasingLimit > 0.0000
  IfTrueGoto:       StressLoop
  Pause:            
  --:               and one waiting in a component condition that never holds
Program:            Held start StressHold, 10
Label:              StressHold
  VParamCond:       p FormCreasing.ParamCreasingLimit < 0.0000
  Pause:            
